// What reaches the devserver over its socket: protocol envelopes (enciphered with its key, so the fuzzed
// text is what it parses), raw bodies, and error reports. It must answer every one and never fall over.
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "net/wire/Envelope.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct Rig {
    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<httplib::Client> client;
    XTea cipher{0, 0, 0, 0};
};

Rig& TheRig() {
    static Rig* rig = [] {
        auto* r = new Rig;
        r->server = std::make_unique<devserver::DevServer>();
        FUZZ_CHECK(r->server->Start());
        r->client = std::make_unique<httplib::Client>("127.0.0.1", r->server->Port());
        r->client->set_read_timeout(10, 0);
        r->cipher = *wire::KeyFromHex(devserver::DefaultCipherKeyHex());
        return r;
    }();
    return *rig;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Rig& rig = TheRig();
    const std::string rest(AsText(data + 2, size - 2));
    httplib::Result res = [&] {
        switch (data[0] % 4) {
            case 0: {  // a request record under an operation number
                nlohmann::json envelope{{"ProtocolType", static_cast<int>(data[1])}, {"JSONProtocol", rest}};
                const std::string clear = envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                return rig.client->Post("/Pellor_Protocol.aspx", wire::EncryptString(clear, rig.cipher), "text/plain");
            }
            case 1:  // a whole envelope
                return rig.client->Post("/Pellor_Protocol.aspx", wire::EncryptString(rest, rig.cipher), "text/plain");
            case 2:  // a body that is not the wire format
                return rig.client->Post("/time/Pellor_Protocol.aspx", rest, "text/plain");
            default: {  // an error report
                httplib::Params params{{"errorlog", rest}};
                if (data[1] & 1) params.emplace("password", devserver::DefaultErrorLogPassword());
                return rig.client->Get("/Utils/clientErrorlog.aspx", params, httplib::Headers{});
            }
        }
    }();
    FUZZ_CHECK(res);
    FUZZ_CHECK(res->status == 200 || res->status == 400 || res->status == 403);
    rig.server->ClearRecords();
    return 0;
}
