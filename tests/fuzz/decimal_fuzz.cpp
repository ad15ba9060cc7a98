// Decimal text of the tables (stats, prices), and the arithmetic done on what it reads.
#include "engine/data/Decimal.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = AsText(data, size);
    const auto value = engine::Decimal::Parse(text);
    if (!value) return 0;
    const auto again = engine::Decimal::Parse(value->ToString());
    FUZZ_CHECK(again && engine::Decimal::Compare(*again, *value) == 0 && again->ToString() == value->ToString());
    engine::Decimal::TryAdd(*value, *value);
    engine::Decimal::TrySubtract(*value, *again);
    engine::Decimal::TryMultiply(*value, *value);
    engine::Decimal::TryDivide(*value, *value);
    return 0;
}
