#pragma once
// The post icon: the number of waiting posts as the last mail-box reply reported, its two badges, and
// the way into the mail box. The count is asked for once, when the icon starts.
#include <functional>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"
#include "net/DefineType.h"
#include "net/ProtocolRecords.h"

namespace engine {
template <class T>
class FieldSet;
}

class Icon_Post : public engine::Component {
public:
    static void Describe(engine::FieldSet<Icon_Post>& f);
    using GetPostDataItemCallback = std::function<void(const RES_Post&)>;

    int32_t postCount = 0;
    engine::Ref<engine::GameObject> receivedNotice1, receivedNotice2;
    engine::Ref<engine::Text> receivedCount;

    void Awake() override;
    void Start() override { UpdateReceivedPostCount(); }
    void UpdateReceivedPostCount();
    void UpdateReceivedNotice();
    void IconClicked();
    // The next post for `callback`; at a count of 0 the mail box closes instead (whatever overlay is up).
    void GetNext(GetPostDataItemCallback callback);

private:
    // Reads the reply, follows the count on Success and redraws; the post when there is one.
    std::optional<RES_Post> Count(DefineType::ResponseCode code, const std::string& reply);
};
