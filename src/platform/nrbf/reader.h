#pragma once

#include <cstdint>
#include <span>

#include "platform/nrbf/document.h"
#include "platform/nrbf/format.h"

namespace eng::nrbf {

// Reads one whole stream: the header, records up to MessageEnd and nothing
// after it. Every reference must name an object of the stream and the root
// object must exist. Anything malformed, unsupported (method calls) or beyond
// `limits` throws FormatError; no input makes it crash or allocate beyond the
// limits.
Document readDocument(std::span<const std::uint8_t> bytes, const Limits& limits = {});

}  // namespace eng::nrbf
