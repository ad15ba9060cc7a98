/*
 * Runs a room service on a single thread: Start opens the socket and launches Loop, which polls,
 * reads bytes, decodes frames, hands messages to RelayLogic and flushes what was queued.
 * RelayLogic does not write to sockets; Send appends to a connection's `out`, and the end of the
 * loop turn sends it. Connections and rooms live in State and refer to each other by connection
 * id, room name and actor number, not by pointer. Leaving a room only changes seats, so Settle has
 * to follow Handle, Close or Drop to remove emptied rooms. Loop holds the mutex while it works on
 * State and releases it during poll, which is when Rooms and ClientCount can get in.
 */
#include "devserver/RoomRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/rooms/RoomFrame.h"

namespace devserver {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {
// A client whose unsent notices pile up past this is not reading; it is dropped rather than buffered without end.
constexpr size_t kMaxPendingOut = 4u * 1024 * 1024;
// A room's buffered calls, replayed whole to a joiner or rejoiner: well under what a client may have pending,
// shared out among the seats so that one flooding seat cannot crowd the others' calls out.
constexpr size_t kMaxBufferedBytes = 1024 * 1024;
constexpr size_t kMaxBufferedCalls = 8192;
// What one turn of the loop reads from one client, so that a flooding client cannot starve the others.
constexpr size_t kReadPerTurn = 256 * 1024;

// Wall-clock time, because clients receive it. Timeouts use the steady Clock instead, so a change
// of the system time cannot expire anyone.
int64_t ServerTimeMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Joins four random draws in hex. The draws are not zero-padded, so the length varies and the
// token is to be compared only as a whole string.
std::string NewToken() {
    static thread_local std::random_device device;
    std::ostringstream out;
    for (int i = 0; i < 4; ++i) out << std::hex << device();
    return out.str();
}

bool SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// An operator not listed is treated as ">=", so terms should come from ParseLobbyFilter, which
// stores only operators from its own table.
bool TermHolds(const FilterTerm& t, int64_t v) {
    if (t.op == "=" || t.op == "==") return v == t.value;
    if (t.op == "!=" || t.op == "<>") return v != t.value;
    if (t.op == "<") return v < t.value;
    if (t.op == "<=") return v <= t.value;
    if (t.op == ">") return v > t.value;
    return v >= t.value;  // ">="
}
}  // namespace

// Reads terms and the word AND in turn, and succeeds only when the text ends right after a term,
// or was blank from the start. On failure `out` is emptied, so a half-read filter is never
// applied.
bool ParseLobbyFilter(const std::string& text, std::vector<FilterTerm>& out, std::string* error) {
    out.clear();
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    auto fail = [&](const std::string& why) {
        if (error) *error = "lobby filter \"" + text + "\": " + why + "; no room matches it";
        out.clear();
        return false;
    };
    skip();
    // No terms means no condition: Matches then accepts a room whatever its properties are.
    if (i == text.size()) return true;
    while (true) {
        FilterTerm term;
        skip();
        const size_t k = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
        // `i == k` means no name character was found. A leading digit is refused too, so "3 > x"
        // fails here rather than being read as a property called 3.
        if (i == k || std::isdigit(static_cast<unsigned char>(text[k]))) return fail("a property name was expected");
        term.key = text.substr(k, i - k);
        skip();
        // Two-character operators come first because the first hit wins. With "<" ahead of "<=",
        // the text "x <= 3" would match "<" and leave "= 3" where the integer should be.
        static const char* kOps[] = {"<=", ">=", "==", "!=", "<>", "<", ">", "="};
        for (const char* op : kOps) {
            if (text.compare(i, std::strlen(op), op) == 0) {
                term.op = op;
                i += std::strlen(op);
                break;
            }
        }
        if (term.op.empty()) return fail("a comparison was expected after " + term.key);
        skip();
        const size_t n = i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        // A lone sign moves `i` past `n`, so the last character read is checked as well: "x > -"
        // stops here, while "x > -5" passes.
        if (i == n || !std::isdigit(static_cast<unsigned char>(text[i - 1]))) return fail("an integer was expected");
        try {
            // stoll throws when the digits do not fit 64 bits, for example 9223372036854775808.
            // The catch turns that into an ordinary refusal.
            term.value = std::stoll(text.substr(n, i - n));
        } catch (...) {
            return fail("the integer is out of range");
        }
        out.push_back(std::move(term));
        skip();
        if (i == text.size()) return true;
        std::string word;
        // Takes the whole run of letters, so "1 and y" gives AND, but "1 ANDy" gives ANDY and is
        // refused. After a trailing AND the loop goes round again and fails for want of a property
        // name.
        while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
        if (word != "AND") return fail("only AND may join terms");
    }
}

// A player's place in a room, which can outlast the connection that took it. The actor number,
// properties and token stay the same when a rejoin puts a new connection id in `client`.
struct Seat {
    int actor = 0;
    std::string nickname;
    json props = json::object();
    std::string token;
    int client = -1;  // connection id; -1 while inactive
    Clock::time_point inactiveSince;
};

// `seats` holds inactive seats too, and they count toward maxPlayers until Expire removes them.
// `nextActor` only grows, so an actor number is not given out twice in one room and a newcomer
// cannot inherit another seat's entry in `bufferedBy`.
struct Room {
    std::string name;
    std::string lobby;
    std::string version;
    int maxPlayers = 2;
    json props = json::object();
    std::vector<std::string> lobbyProps;
    bool open = true;
    bool visible = true;
    int master = 0;
    int nextActor = 1;
    // Taken for a call before the buffer check, so a refused call uses up a number and receivers
    // may see a gap.
    int64_t nextSeq = 1;
    std::vector<Seat> seats;  // in joining order
    std::vector<json> buffered;
    std::map<int, std::pair<size_t, size_t>> bufferedBy;  // calls and frame bytes by the seat that sent them
    size_t bufferedBytes = 0;
    size_t refusedCalls = 0;
    size_t refusedUnlogged = 0;
    Clock::time_point refusedLogged;
    Clock::time_point created;

    int Active() const {
        return int(std::count_if(seats.begin(), seats.end(), [](const Seat& s) { return s.client >= 0; }));
    }
    Seat* SeatOf(int actor) {
        for (auto& s : seats)
            if (s.actor == actor) return &s;
        return nullptr;
    }
};

// `in` holds bytes received but not yet decoded, and `out` holds encoded frames not yet sent.
// `room` and `actor` are set together on joining and cleared together on leaving.
struct Connection {
    int id = 0;
    int fd = -1;
    std::string in, out;
    bool connected = false;  // said "connect"
    std::string nickname, version;
    std::string room;  // empty outside a room
    int actor = 0;
    Clock::time_point lastHeard;
    bool closing = false;  // close once `out` is sent
};

// Both maps keep their elements in place when others are added or removed, so a Connection& or
// Room* stays valid until that very entry is erased. Ids in `nextClient` and `nextRoom` are not
// reset by Stop, so they carry on after a restart.
struct RoomRelay::State {
    std::map<int, Connection> clients;
    std::map<std::string, Room> rooms;
    int nextClient = 1;
    int nextRoom = 1;
};

namespace {
json PlayerJson(const Seat& s) {
    return {{"actor", s.actor}, {"nickname", s.nickname}, {"props", s.props}, {"active", s.client >= 0}};
}
}  // namespace

class RelayLogic {
public:
    RelayLogic(RoomRelay::State& st, const RoomRelayOptions& o) : s(st), options(o) {}

    // A client over the limit is dropped once the message in hand is done (Settle): dropping it here would
    // change the room its caller is walking.
    void Send(Connection& c, const json& message) {
        // Once `closing` is set nothing more is queued, so a farewell has to be sent before the
        // flag is raised.
        if (c.fd < 0 || c.closing) return;
        c.out += engine::rooms::EncodeFrame(message);
        if (c.out.size() > kMaxPendingOut) {
            // Clearing `out` lets the flush close the socket this turn, instead of waiting for a
            // reader that has stopped reading.
            c.closing = true;
            c.out.clear();
            overflowed_.push_back(c.id);
        }
    }
    // Actors start at 1, so the default 0 leaves nobody out. Only active seats are written to.
    void SendTo(Room& room, const json& message, int exceptActor = 0) {
        for (auto& seat : room.seats) {
            if (seat.client < 0 || seat.actor == exceptActor) continue;
            auto it = s.clients.find(seat.client);
            if (it != s.clients.end()) Send(it->second, message);
        }
    }
    // Call it after the seat is taken and the master is set: the player list then includes the
    // receiver itself, along with the inactive seats.
    json JoinedJson(const Room& room, const Seat& seat, bool created, bool rejoined) {
        json players = json::array();
        for (const auto& other : room.seats) players.push_back(PlayerJson(other));
        return {{"ev", "joined"}, {"room", room.name},       {"actor", seat.actor},     {"master", room.master},
                {"token", seat.token}, {"maxPlayers", room.maxPlayers}, {"props", room.props},
                {"players", players}, {"created", created}, {"rejoined", rejoined}};
    }

    // Dispatches on "op". A ping is answered even before connect, creating or joining needs a
    // connected client outside any room, and the remaining operations need a room. An unknown
    // operation is ignored.
    void Handle(Connection& c, const json& m) {
        const std::string op = m.value("op", "");
        if (op == "ping") {
            Send(c, {{"ev", "pong"}, {"serverTime", ServerTimeMs()}});
            return;
        }
        if (op == "connect") {
            c.connected = true;
            c.nickname = StringOr(m, "nickname", "");
            c.version = StringOr(m, "version", "");
            Send(c, {{"ev", "connected"}, {"serverTime", ServerTimeMs()}});
            return;
        }
        if (!c.connected) return Close(c, "a client must connect first");
        if (op == "joinRandom" || op == "create" || op == "rejoin") {
            if (!c.room.empty()) return Send(c, JoinFailed(32765, "already in a room"));
            if (op == "joinRandom") return JoinRandom(c, m);
            if (op == "create") return Create(c, m);
            return Rejoin(c, m);
        }
        Room* room = RoomOf(c);
        if (!room) return;  // a room message after leaving: nothing to do
        if (op == "setProps") {
            // Props that are missing or not an object count as empty: nothing changes, but the
            // notice still goes out.
            const json props = m.contains("props") && m["props"].is_object() ? m["props"] : json::object();
            const bool player = m.value("target", "room") == "player";
            json notice = {{"ev", "propertyChanged"}, {"target", player ? "player" : "room"}, {"actor", c.actor},
                           {"props", props}};
            if (player) {
                // The seat is there, because c.actor is set only while this client holds it and
                // Expire removes only inactive seats.
                Seat* seat = room->SeatOf(c.actor);
                for (auto& [k, v] : props.items()) seat->props[k] = v;
                notice["player"] = c.actor;
            } else {
                // Merges key by key: properties not named keep their values, and a null is stored
                // as a value rather than removing the key.
                for (auto& [k, v] : props.items()) room->props[k] = v;
            }
            // The sender is not left out, so it gets its own change back in the same order as
            // everyone else.
            SendTo(*room, notice);
        } else if (op == "setRoom") {
            // A request from anyone but the master is dropped without a reply. A change made here
            // is not announced either; it shows in JoinRandom's choice of rooms.
            if (c.actor != room->master) return;
            if (m.contains("open") && m["open"].is_boolean()) room->open = m["open"].get<bool>();
            if (m.contains("visible") && m["visible"].is_boolean()) room->visible = m["visible"].get<bool>();
        } else if (op == "call") {
            const std::string target = StringOr(m, "target", "others");
            json notice = {{"ev", "call"},           {"actor", c.actor},
                           {"name", StringOr(m, "name", "")}, {"args", m.contains("args") ? m["args"] : json::array()},
                           {"serverTime", ServerTimeMs()},    {"seq", room->nextSeq++}};
            // Buffering comes before sending, so a refused call reaches nobody and an accepted one
            // is already stored for later joiners.
            if (target == "allBuffered" && !Buffer(*room, c, notice)) return;
            // Only "others" skips the sender. Any other target, including an unknown word, goes to
            // everyone active.
            SendTo(*room, notice, target == "others" ? c.actor : 0);
        } else if (op == "loadScene") {
            if (c.actor != room->master) return;
            SendTo(*room, {{"ev", "loadScene"}, {"scene", StringOr(m, "scene", "")}, {"actor", c.actor}}, c.actor);
        } else if (op == "leave") {
            const bool inactive = m.value("inactive", false) == true;
            // Leave comes first, so playerLeft goes to the others and the leaver gets only "left".
            Leave(c, inactive, "Leave");
            Send(c, {{"ev", "left"}});
        }
    }

    // The client's seat goes inactive (kept for its token) or away; the room hears it and the master moves on.
    void Leave(Connection& c, bool keepSeat, const std::string& cause) {
        // The room has to be looked up before c.room is cleared. Clearing it makes a second Leave
        // on the same connection harmless: it finds no room and sends nothing.
        Room* room = RoomOf(c);
        const int actor = c.actor;
        c.room.clear();
        c.actor = 0;
        if (!room) return;
        auto it = std::find_if(room->seats.begin(), room->seats.end(), [&](const Seat& x) { return x.actor == actor; });
        if (it == room->seats.end()) return;
        if (keepSeat) {
            // Giving up the connection id before SendTo keeps the notice from going to the leaver,
            // and before PassMaster it keeps the leaver from being chosen again.
            it->client = -1;
            it->inactiveSince = Clock::now();
        } else {
            room->seats.erase(it);
        }
        SendTo(*room, {{"ev", "playerLeft"}, {"actor", actor}, {"inactive", keepSeat}, {"cause", cause}});
        if (room->master == actor) PassMaster(*room);
        // A room nobody is active in goes in Settle, after the message in hand.
    }

    // Drops the clients that overflowed, then the rooms nobody is active in. Run after every message and
    // every drop, so nothing the relay walks is changed under it.
    void Settle() {
        // Dropping one client sends playerLeft to its room, which can push another over the limit
        // and append to this list, so it runs until the list is empty.
        while (!overflowed_.empty()) {
            const int id = overflowed_.front();
            overflowed_.erase(overflowed_.begin());
            auto it = s.clients.find(id);
            if (it != s.clients.end()) Drop(it->second, "ClientTimeout");
        }
        // Inactive seats do not keep a room alive. When the last active player goes, the room, its
        // buffer and its waiting tokens go at once, whatever inactiveSeconds says.
        std::erase_if(s.rooms, [](const auto& entry) { return entry.second.Active() == 0; });
    }

    // Seats are in joining order, so the first active one is the longest-standing player present.
    // With seats 1, 2 and 3 and master 1 dropping, 2 takes over, and 1 does not get the role back
    // just by rejoining. With nobody active the master stays 0 and no notice goes out.
    void PassMaster(Room& room) {
        room.master = 0;
        for (const auto& seat : room.seats)
            if (seat.client >= 0) {
                room.master = seat.actor;
                break;
            }
        if (room.master) SendTo(room, {{"ev", "masterChanged"}, {"actor", room.master}});
    }

    // Keeps the seat for a rejoin but leaves the socket alone; the callers see to `closing`.
    void Drop(Connection& c, const std::string& cause) { Leave(c, true, cause); }

    void Close(Connection& c, const std::string& why) {
        // Must come before `closing` is set, or Send would discard it. The loop closes the socket
        // after this notice has been flushed.
        Send(c, {{"ev", "disconnected"}, {"cause", why}});
        c.closing = true;
        Drop(c, "ClientDisconnect");
    }

    // One line a second a room, with the count, however hard a client floods.
    static void ReportRefused(Room& room) {
        const auto now = Clock::now();
        // Inside the same second the count simply builds up. Expire calls this every loop turn, so
        // the remainder is printed even if no further call is refused.
        if (room.refusedUnlogged == 0 || now - room.refusedLogged < std::chrono::seconds(1)) return;
        std::fprintf(stderr, "room relay: %s: %zu buffered calls refused, over their seat's share of the buffer\n",
                     room.name.c_str(), room.refusedUnlogged);
        room.refusedUnlogged = 0;
        room.refusedLogged = now;
    }

    // Removing a timed-out seat frees a place for JoinRandom and ends its token. The calls that
    // seat buffered stay and are still replayed.
    void Expire() {
        for (auto& [name, room] : s.rooms) ReportRefused(room);
        const auto now = Clock::now();
        const auto limit = std::chrono::duration<double>(options.inactiveSeconds);
        for (auto& [name, room] : s.rooms)
            std::erase_if(room.seats, [&](const Seat& x) { return x.client < 0 && now - x.inactiveSince > limit; });
    }

private:
    // Keeps a call for later joiners, within the sender's share of the room's buffer. A call past it is
    // refused outright, to everyone: relaying it unbuffered would show the room one order and a rejoiner another.
    bool Buffer(Room& room, Connection& c, const json& notice) {
        const size_t bytes = notice.dump().size() + 4;
        const size_t seats = size_t(std::max(1, room.maxPlayers));
        // A sender's first buffered call creates its entry with both counts at zero. A rejoiner
        // keeps its actor number, and so its used-up share.
        auto& [calls, taken] = room.bufferedBy[c.actor];
        // Shares are split by maxPlayers, not by who is present. A room for 2 gives each seat 4096
        // calls and 524288 bytes; a room for 16 gives 512 calls and 65536 bytes. Whichever limit
        // is met first refuses the call.
        if (calls + 1 > kMaxBufferedCalls / seats || taken + bytes > kMaxBufferedBytes / seats) {
            ++room.refusedCalls;
            Send(c, {{"ev", "refused"}, {"op", "call"},
                     {"reason", "the room's buffer holds this seat's share of calls; the call is not relayed"}});
            ++room.refusedUnlogged;
            ReportRefused(room);
            return false;
        }
        ++calls;
        taken += bytes;
        room.bufferedBytes += bytes;
        room.buffered.push_back(notice);
        return true;
    }

    // A value of the wrong type counts as absent, where a direct conversion would throw.
    static std::string StringOr(const json& m, const char* key, const std::string& fallback) {
        auto it = m.find(key);
        return it != m.end() && it->is_string() ? it->get<std::string>() : fallback;
    }
    static json JoinFailed(int code, const std::string& message) {
        return {{"ev", "joinFailed"}, {"code", code}, {"message", message}};
    }
    // The pointer holds until Settle removes the room, so it should not be kept from one message
    // to the next.
    Room* RoomOf(Connection& c) {
        if (c.room.empty()) return nullptr;
        auto it = s.rooms.find(c.room);
        return it == s.rooms.end() ? nullptr : &it->second;
    }
    // Links both sides: the seat gets the connection id, and the connection gets the room name and
    // actor. The caller checks that there is a free place. The returned reference lasts only until
    // seats are next added or removed, since the vector may move them.
    Seat& TakeSeat(Room& room, Connection& c) {
        Seat seat;
        seat.actor = room.nextActor++;
        seat.nickname = c.nickname;
        seat.token = NewToken();
        seat.client = c.id;
        room.seats.push_back(seat);
        c.room = room.name;
        c.actor = seat.actor;
        return room.seats.back();
    }
    static int MaxPlayers(const json& m) {
        auto it = m.find("maxPlayers");
        const int n = it != m.end() && it->is_number_integer() ? it->get<int>() : 2;
        // A missing or non-integer value gives 2, and others are pulled into range: 0 becomes 1
        // and 40 becomes 16.
        return std::clamp(n, 1, 16);
    }

    void Create(Connection& c, const json& m) {
        Room room;
        room.name = "room-" + std::to_string(s.nextRoom++);
        room.lobby = StringOr(m, "lobby", "");
        room.version = c.version;
        room.maxPlayers = MaxPlayers(m);
        if (m.contains("props") && m["props"].is_object()) room.props = m["props"];
        if (m.contains("lobbyProps") && m["lobbyProps"].is_array())
            for (const auto& k : m["lobbyProps"])
                if (k.is_string()) room.lobbyProps.push_back(k.get<std::string>());
        room.created = Clock::now();
        // The pair builds its key before its value, so the name is copied before the room is moved
        // from. The rest must use `placed`, not the emptied local.
        Room& placed = s.rooms.emplace(room.name, std::move(room)).first->second;
        Seat& seat = TakeSeat(placed, c);
        // Set before JoinedJson, which reports the master to the creator.
        placed.master = seat.actor;
        Send(c, JoinedJson(placed, seat, true, false));
    }

    // Every term must hold. A property counts only if the creator listed it in lobbyProps and its
    // present value is an integer, so a room with C0 = 15 meets "C0 > 12", but not if C0 is 15.0
    // or unlisted.
    bool Matches(const Room& room, const std::vector<FilterTerm>& terms) const {
        for (const auto& t : terms) {
            if (std::find(room.lobbyProps.begin(), room.lobbyProps.end(), t.key) == room.lobbyProps.end()) return false;
            auto it = room.props.find(t.key);
            if (it == room.props.end() || !it->is_number_integer() || !TermHolds(t, it->get<int64_t>())) return false;
        }
        return true;
    }

    void JoinRandom(Connection& c, const json& m) {
        std::vector<FilterTerm> terms;
        std::string error;
        if (!ParseLobbyFilter(StringOr(m, "filter", ""), terms, &error)) return Send(c, JoinFailed(32766, error));
        const std::string lobby = StringOr(m, "lobby", "");
        // 0 means any size will do.
        const int wanted = m.contains("maxPlayers") ? MaxPlayers(m) : 0;
        Room* best = nullptr;
        for (auto& [name, room] : s.rooms) {
            if (room.lobby != lobby || room.version != c.version || !room.open || !room.visible) continue;
            // Inactive seats count as taken, which holds the place for a rejoin: a room for 2 with
            // one player present and one dropped is full.
            if (int(room.seats.size()) >= room.maxPlayers || (wanted && room.maxPlayers != wanted)) continue;
            if (!Matches(room, terms)) continue;
            // The oldest match wins, so waiting rooms fill first. Age is compared because the map
            // sorts by name, where "room-10" comes before "room-2".
            if (!best || room.created < best->created) best = &room;
        }
        if (!best) return Send(c, JoinFailed(32760, "No match found"));
        Seat& seat = TakeSeat(*best, c);
        // The newcomer is left out here and gets "joined" first, then the buffered calls in their
        // original order with their original seq and serverTime. A client thus knows the room
        // before any call reaches it.
        SendTo(*best, {{"ev", "entered"}, {"player", PlayerJson(seat)}}, seat.actor);
        Send(c, JoinedJson(*best, seat, false, false));
        for (const auto& call : best->buffered) Send(c, call);
    }

    void Rejoin(Connection& c, const json& m) {
        const std::string token = StringOr(m, "token", "");
        for (auto& [name, room] : s.rooms) {
            for (auto& seat : room.seats) {
                // An empty token never matches, and a seat still in use cannot be taken over: the
                // old connection has to be dropped before its token works.
                if (token.empty() || seat.token != token || seat.client >= 0) continue;
                seat.client = c.id;
                c.room = room.name;
                c.actor = seat.actor;
                // The seat's nickname fills in for an empty one. A new nickname given on
                // connecting stays with the connection and does not rename the seat.
                if (c.nickname.empty()) c.nickname = seat.nickname;
                SendTo(room, {{"ev", "entered"}, {"player", PlayerJson(seat)}}, seat.actor);
                Send(c, JoinedJson(room, seat, false, true));
                // The whole buffer is replayed, including calls this player received before it
                // dropped.
                for (const auto& call : room.buffered) Send(c, call);
                return;
            }
        }
        Send(c, JoinFailed(32748, "no seat waits for that token"));
    }

    RoomRelay::State& s;
    // A reference, so the relay's options must outlive this object; Loop makes it as a local.
    const RoomRelayOptions& options;
    // Ids rather than pointers, so Settle can look each one up and skip any that is gone.
    std::vector<int> overflowed_;  // connection ids
};

RoomRelay::RoomRelay(RoomRelayOptions options) : options_(std::move(options)), state_(std::make_unique<State>()) {}

// Stop joins the thread first; destroying a std::thread that is still joinable would end the
// process.
RoomRelay::~RoomRelay() { Stop(); }

// With port 0 in the options, the port is real only after Start succeeds.
std::string RoomRelay::Address() const { return options_.host + ":" + std::to_string(port_); }

// Starting a running relay succeeds and changes nothing.
bool RoomRelay::Start(std::string* error) {
    if (running_) return true;
    auto fail = [&](const std::string& what) {
        // The message is built before close, which could overwrite errno.
        if (error) *error = "room relay: " + what + ": " + std::strerror(errno);
        if (listenFd_ >= 0) close(listenFd_);
        listenFd_ = -1;
        return false;
    };
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) return fail("socket");
    const int yes = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(options_.port));
    if (inet_pton(AF_INET, options_.host.c_str(), &addr.sin_addr) != 1) {
        // inet_pton returns 0 for malformed text without setting errno, so a value is supplied for
        // the message.
        errno = EINVAL;
        return fail("host " + options_.host);
    }
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return fail("bind " + options_.host + ":" + std::to_string(options_.port));
    // The listener must not block, because Loop accepts until accept fails.
    if (listen(listenFd_, 64) != 0 || !SetNonBlocking(listenFd_)) return fail("listen");
    // Asks the system which port was bound, which is how a request for port 0 learns its number.
    socklen_t len = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (pipe(wakeFds_) != 0) return fail("pipe");
    // Set before the thread starts, since Loop exits as soon as it reads false.
    running_ = true;
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void RoomRelay::Stop() {
    if (!running_) return;
    running_ = false;
    const char b = 1;
    // The byte wakes poll at once instead of leaving it to its 50 ms timeout.
    [[maybe_unused]] ssize_t w = write(wakeFds_[1], &b, 1);
    // Joining comes before the cleanup below, so the loop cannot use a socket or client that is
    // being closed.
    if (thread_.joinable()) thread_.join();
    for (auto& [id, c] : state_->clients) {
        if (c.fd < 0) continue;
        std::string frame = engine::rooms::EncodeFrame({{"ev", "disconnected"}, {"cause", "ServerShutdown"}});
        c.out += frame;
        // One attempt that does not wait: whatever a slow client's socket will not take is lost,
        // and shutdown is not held up.
        [[maybe_unused]] ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        close(c.fd);
    }
    state_->clients.clear();
    state_->rooms.clear();
    close(listenFd_);
    close(wakeFds_[0]);
    close(wakeFds_[1]);
    listenFd_ = wakeFds_[0] = wakeFds_[1] = -1;
}

// Returns copies made under the lock, so the result stays usable but may be out of date at once.
std::vector<RoomSnapshot> RoomRelay::Rooms() const {
    std::lock_guard lock(mutex_);
    std::vector<RoomSnapshot> out;
    for (const auto& [name, room] : state_->rooms) {
        RoomSnapshot r;
        r.name = name;
        r.lobby = room.lobby;
        r.activePlayers = room.Active();
        r.inactivePlayers = int(room.seats.size()) - r.activePlayers;
        r.master = room.master;
        r.open = room.open;
        r.visible = room.visible;
        r.bufferedCalls = room.buffered.size();
        r.bufferedBytes = room.bufferedBytes;
        r.refusedCalls = room.refusedCalls;
        out.push_back(r);
    }
    return out;
}

// Counts open connections, including those that have not said "connect" and those waiting to be
// closed.
int RoomRelay::ClientCount() const {
    std::lock_guard lock(mutex_);
    return int(state_->clients.size());
}

void RoomRelay::Loop() {
    RelayLogic logic(*state_, options_);
    const auto silence = std::chrono::duration<double>(options_.silenceSeconds);
    std::vector<pollfd> fds;
    std::vector<int> ids;
    while (running_) {
        fds.clear();
        ids.clear();
        // Slot 0 is the wake pipe, slot 1 the listener, and clients start at slot 2, so the client
        // for slot i is ids[i - 2].
        fds.push_back({wakeFds_[0], POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        {
            std::lock_guard lock(mutex_);
            for (auto& [id, c] : state_->clients) {
                // Write readiness is asked for only when something is pending; an idle socket is
                // nearly always writable and would make poll return at once every time.
                fds.push_back({c.fd, short(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
                ids.push_back(id);
            }
        }
        // The timeout lets silence and expiry be checked even when no socket is active. An
        // interrupted poll goes on with revents still zero.
        if (poll(fds.data(), fds.size(), 50) < 0 && errno != EINTR) break;
        if (!running_) break;
        std::lock_guard lock(mutex_);
        if (fds[1].revents & POLLIN) {
            while (true) {
                const int fd = accept(listenFd_, nullptr, nullptr);
                if (fd < 0) break;
                // The read loop below runs until recv would block, so a blocking socket would
                // stall every other client.
                SetNonBlocking(fd);
                const int one = 1;
                // Sends small notices straight away instead of holding them back to be merged.
                setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                Connection c;
                c.id = state_->nextClient++;
                c.fd = fd;
                c.lastHeard = Clock::now();
                state_->clients.emplace(c.id, std::move(c));
            }
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            auto it = state_->clients.find(ids[i - 2]);
            if (it == state_->clients.end()) continue;
            Connection& c = it->second;
            // Hang-ups and errors are read as well, so that recv reports them and the client is
            // dropped.
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buf[16384];
                // Sixteen full reads reach the limit of 262144 bytes. What is left stays in the
                // socket, and the next poll reports it again.
                for (size_t read = 0; read < kReadPerTurn;) {
                    const ssize_t n = recv(c.fd, buf, sizeof buf, 0);
                    if (n > 0) {
                        c.in.append(buf, size_t(n));
                        read += size_t(n);
                        c.lastHeard = Clock::now();
                        continue;
                    }
                    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                        logic.Drop(c, "ClientDisconnect");
                        // The connection is only marked here. It is erased in the last pass of the
                        // turn, so `c` stays valid through Settle and the lines below.
                        c.closing = true;
                        c.out.clear();
                        logic.Settle();
                    }
                    break;
                }
                size_t offset = 0;
                // One read may bring several frames or part of one. Decoding goes on until more
                // bytes are needed, or until a message gets the client closed.
                while (!c.closing) {
                    json message;
                    std::string error;
                    const auto r = engine::rooms::DecodeFrameAt(c.in, offset, message, &error);
                    if (r == engine::rooms::FrameRead::NeedMore) break;
                    if (r == engine::rooms::FrameRead::Bad) {
                        logic.Close(c, error);
                        logic.Settle();
                        break;
                    }
                    logic.Handle(c, message);
                    logic.Settle();
                }
                // Consumed bytes are removed once, after the loop, and an incomplete frame stays
                // at the front for the next read.
                c.in.erase(0, std::min(offset, c.in.size()));
            }
        }
        const auto now = Clock::now();
        // Any received byte renews lastHeard, not just a whole message. Drop changes rooms but not
        // the client map, so it can run during this walk.
        for (auto& [id, c] : state_->clients)
            if (!c.closing && now - c.lastHeard > silence) {
                logic.Drop(c, "ClientTimeout");
                c.closing = true;
                c.out.clear();
            }
        logic.Settle();
        logic.Expire();
        for (auto it = state_->clients.begin(); it != state_->clients.end();) {
            Connection& c = it->second;
            while (!c.out.empty()) {
                const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
                // A full socket leaves the rest in `out`, and the next poll then waits for it to
                // become writable.
                if (n <= 0) break;
                c.out.erase(0, size_t(n));
            }
            // A closing client stays until its last notice has gone out; where `out` was cleared,
            // it goes this turn.
            if (c.closing && (c.out.empty() || c.fd < 0)) {
                close(c.fd);
                it = state_->clients.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace devserver
