/*
 * Carries one request through the queue and the pump: NetworkData is stored as JSON in a queue
 * slot, its JSONString is enciphered and posted, and the deciphered reply is read into
 * Protocol_Response_Root.
 */
#pragma once
// One queued request, and the two envelopes that travel enciphered.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/Json.h"

struct NetworkData {
    std::optional<std::string> ProtocolName;
    std::optional<std::string> JSONString;

    // Both texts empty (or missing): a consumed slot.
    bool IsEmptyRecord() const { return ProtocolName.value_or("").empty() && JSONString.value_or("").empty(); }
    // Not the opposite of IsEmptyRecord: with only one text filled, both return false.
    bool HasBothTexts() const { return !ProtocolName.value_or("").empty() && !JSONString.value_or("").empty(); }
};
ENGINE_JSON_FIELDS(NetworkData, ProtocolName, JSONString)

struct Protocol_Request_Root {
    int32_t ProtocolType = 0;
    std::optional<std::string> JSONProtocol;
};
ENGINE_JSON_FIELDS(Protocol_Request_Root, ProtocolType, JSONProtocol)

struct Protocol_Response_Root {
    int32_t rCode = 0;
    std::optional<std::string> JSONProtocol;
    std::optional<std::string> Error;
    int64_t RunTime = 0;
    int64_t ServerTime = 0;
};
ENGINE_JSON_FIELDS(Protocol_Response_Root, rCode, JSONProtocol, Error, RunTime, ServerTime)
