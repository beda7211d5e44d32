#pragma once
// Reading and writing whole ranges of an open file descriptor at a given
// offset, retrying calls that a signal interrupted (private to the os
// layer's file classes). Neither moves the descriptor's file offset.
//
// ReadFullyAt returns the bytes read, fewer than count only at the end of
// the file, or -1 on a read error (errno tells which). WriteFullyAt returns
// false unless all count bytes were written.

#include <cstddef>
#include <cstdint>

#include "platform/rtl/Export.h"

RUPINAKO_API std::int64_t ReadFullyAt(int fd, std::uint64_t offset, void* buffer, std::size_t count) noexcept;
RUPINAKO_API bool WriteFullyAt(int fd, std::uint64_t offset, const void* data, std::size_t count) noexcept;
