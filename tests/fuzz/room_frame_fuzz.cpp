// What a room peer sends: a stream of length-framed JSON messages, and the lobby filter a joiner's
// message carries.
#include <cctype>
#include <string>
#include <vector>

#include "devserver/RoomRelay.h"
#include "engine/rooms/RoomFrame.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = AsText(data, size);

    // Frames come off the front whole; what is short of a frame stays for the next read.
    std::string buffer(text);
    while (true) {
        const std::string before = buffer;
        nlohmann::json message;
        std::string error;
        const auto r = engine::rooms::DecodeFrame(buffer, message, &error);
        if (r == engine::rooms::FrameRead::NeedMore) {
            FUZZ_CHECK(buffer == before);
            break;
        }
        if (r == engine::rooms::FrameRead::Bad) {
            FUZZ_CHECK(!error.empty());
            break;
        }
        FUZZ_CHECK(message.is_object());
        FUZZ_CHECK(buffer.size() < before.size());
        // A decoded message is sent on as it came: encoding and decoding again gives it back.
        std::string again = engine::rooms::EncodeFrame(message);
        FUZZ_CHECK(!again.empty());
        nlohmann::json back;
        FUZZ_CHECK(engine::rooms::DecodeFrame(again, back) == engine::rooms::FrameRead::Frame);
        FUZZ_CHECK(again.empty() && back == message);
    }

    // An accepted filter is plain terms only: written out again it reads as the same terms.
    std::vector<devserver::FilterTerm> terms;
    if (devserver::ParseLobbyFilter(std::string(text), terms)) {
        std::string written;
        for (const auto& t : terms) {
            FUZZ_CHECK(!t.key.empty());
            for (char c : t.key) FUZZ_CHECK(std::isalnum(static_cast<unsigned char>(c)) || c == '_');
            written += (written.empty() ? "" : " AND ") + t.key + " " + t.op + " " + std::to_string(t.value);
        }
        std::vector<devserver::FilterTerm> reread;
        FUZZ_CHECK(devserver::ParseLobbyFilter(written, reread) && reread.size() == terms.size());
        for (size_t i = 0; i < terms.size(); ++i)
            FUZZ_CHECK(reread[i].key == terms[i].key && reread[i].op == terms[i].op &&
                       reread[i].value == terms[i].value);
    } else {
        FUZZ_CHECK(terms.empty());
    }
    return 0;
}
