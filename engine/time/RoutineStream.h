#pragma once
// A stream made from a stepwise routine: each subscription starts the routine, which emits values through
// the function it is given while it runs; disposing the subscription stops the routine at its current wait.
//   auto targets = engine::StreamFromRoutine<int>([](std::function<void(const int&)> emit) { return Count(emit); });
#include <functional>

#include "engine/time/Routine.h"
#include "engine/time/Streams.h"

namespace engine {

template <class T>
Stream<T> StreamFromRoutine(std::function<Routine(std::function<void(const T&)>)> make) {
    return Stream<T>([make](typename Stream<T>::Observer next) -> Disposable {
        if (!make) return Disposable();
        RoutineHandle handle = Routines::Start(make(std::move(next)));
        return Disposable([handle]() mutable { handle.Stop(); });
    });
}

}  // namespace engine
