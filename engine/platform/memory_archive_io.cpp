#include "engine/platform/memory_archive_io.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace sc {

namespace {

struct Stream {
    std::shared_ptr<const std::string> bytes;
    PHYSFS_uint64 position = 0;
};

Stream& StreamOf(PHYSFS_Io* io) {
    return *static_cast<Stream*>(io->opaque);
}

PHYSFS_Io* NewIo(std::shared_ptr<const std::string> bytes);

PHYSFS_sint64 Read(PHYSFS_Io* io, void* buffer, PHYSFS_uint64 length) {
    Stream& stream = StreamOf(io);
    const PHYSFS_uint64 size = stream.bytes->size();
    const PHYSFS_uint64 count = std::min(length, size - std::min(stream.position, size));
    std::memcpy(buffer, stream.bytes->data() + stream.position, count);
    stream.position += count;
    return static_cast<PHYSFS_sint64>(count);
}

int Seek(PHYSFS_Io* io, PHYSFS_uint64 offset) {
    Stream& stream = StreamOf(io);
    if (offset > stream.bytes->size()) {
        PHYSFS_setErrorCode(PHYSFS_ERR_PAST_EOF);
        return 0;
    }
    stream.position = offset;
    return 1;
}

PHYSFS_sint64 Tell(PHYSFS_Io* io) {
    return static_cast<PHYSFS_sint64>(StreamOf(io).position);
}

PHYSFS_sint64 Length(PHYSFS_Io* io) {
    return static_cast<PHYSFS_sint64>(StreamOf(io).bytes->size());
}

PHYSFS_Io* Duplicate(PHYSFS_Io* io) {
    return NewIo(StreamOf(io).bytes);
}

void Destroy(PHYSFS_Io* io) {
    delete static_cast<Stream*>(io->opaque);
    delete io;
}

PHYSFS_Io* NewIo(std::shared_ptr<const std::string> bytes) {
    auto* io = new PHYSFS_Io{};
    io->version = 0;
    io->opaque = new Stream{std::move(bytes), 0};
    io->read = Read;
    io->write = nullptr;
    io->seek = Seek;
    io->tell = Tell;
    io->length = Length;
    io->duplicate = Duplicate;
    io->flush = nullptr;
    io->destroy = Destroy;
    return io;
}

}  // namespace

PHYSFS_Io* MemoryArchiveIo::Create(std::string bytes) {
    return NewIo(std::make_shared<const std::string>(std::move(bytes)));
}

}  // namespace sc
