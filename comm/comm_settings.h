// Tunables of the datagram exchange, with their defaults and reasons.
#pragma once

#include <cstddef>
#include <cstdint>

// Largest message or reply text carried whole in one datagram; every fragment's slice
// but the last is exactly this long.
inline constexpr int32_t CONST_MESSAGE_MAX_SIZE = 20000;

// Send pacing: one queued datagram leaves per tick.
inline constexpr int kSendIntervalMs = 20;
// The listening socket is checked, and reopened when closed, this often.
inline constexpr int kConnexionCheckIntervalMs = 1000;
// Largest datagram read; anything longer is cut by the socket.
inline constexpr int64_t kMaxDatagramSize = 262144;

// Reassembly limits. 256 fragments (5 MB) is far above any real request; a count above it
// is refused with a traced error and allocates nothing.
inline constexpr int32_t kMaxFragmentCount = 256;
// Half-joined requests untouched this long are dropped.
inline constexpr int64_t kReassemblyIdleMs = 60000;
// All reassembly buffers together hold at most this many bytes; when a fragment would
// pass it, the least recently touched requests of other senders are dropped first.
inline constexpr size_t kMaxReassemblyBytes = 64u * 1024 * 1024;

// A datagram the socket refuses is retried on every tick; after this many refusals in a
// row (5 s) it is dropped with a traced error, so one datagram that can never leave
// (larger than the socket takes) does not stall every other reply.
inline constexpr int kMaxSendRefusals = 250;
