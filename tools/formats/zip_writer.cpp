// ZIP archive writer over zlib's raw deflate.
#include "tools/formats/zip_writer.h"

#include <zlib.h>

#include <stdexcept>
#include <utility>

#include "base/byte_writer.h"

namespace {
std::vector<uint8_t> RawDeflate(const std::vector<uint8_t>& data) {
    z_stream z{};
    // A window bits value of -15 gives raw deflate without the zlib header and trailer, which is
    // what ZIP method 8 stores.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // Sized from deflateBound with spare room, so that one Z_FINISH call can complete. A buffer
    // that ran short would end without Z_STREAM_END and throw.
    std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())) + 16);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    int rc = deflate(&z, Z_FINISH);
    // The stream is released before rc is checked, so both the failing path and the good path free
    // it.
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
    out.resize(z.total_out);
    return out;
}
}  // namespace

void ZipWriter::add(const std::string& name, const std::vector<uint8_t>& data, bool deflate, uint32_t dosDateTime) {
    Entry e;
    e.name = name;
    // The CRC and size cover the uncompressed bytes. Sizes and offsets are cut to 32 bits, and
    // entry counts later to 16.
    e.crc = uint32_t(crc32(0, data.data(), uInt(data.size())));
    e.size = uint32_t(data.size());
    e.method = deflate ? 8 : 0;
    e.dosDateTime = dosDateTime;
    // packed holds the bytes actually written: the deflated form, or a copy of data when the entry
    // is stored.
    e.packed = deflate ? RawDeflate(data) : data;
    entries_.push_back(std::move(e));
}

void ZipWriter::add(const std::string& name, const std::string& text, bool deflate, uint32_t dosDateTime) {
    add(name, std::vector<uint8_t>(text.begin(), text.end()), deflate, dosDateTime);
}

std::vector<uint8_t> ZipWriter::finish() const {
    ByteWriter w;
    std::vector<uint32_t> offsets;
    for (const Entry& e : entries_) {
        // Each local header's offset is kept for the central directory record of the same index.
        offsets.push_back(uint32_t(w.size()));
        // Signature, version needed 20, flags 0, method, then the time word before the date word.
        w.u32(0x04034b50).u16(20).u16(0).u16(e.method).u16(uint16_t(e.dosDateTime)).u16(uint16_t(e.dosDateTime >> 16));
        w.u32(e.crc).u32(uint32_t(e.packed.size())).u32(e.size);
        w.u16(uint16_t(e.name.size())).u16(0).bytes(e.name.data(), e.name.size());
        w.bytes(e.packed.data(), e.packed.size());
    }
    size_t dirStart = w.size();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // The central record repeats the local fields after "version made by" 20.
        w.u32(0x02014b50).u16(20).u16(20).u16(0).u16(e.method).u16(uint16_t(e.dosDateTime)).u16(uint16_t(e.dosDateTime >> 16));
        w.u32(e.crc).u32(uint32_t(e.packed.size())).u32(e.size);
        // Comment length, disk start, and both attribute fields are zero, followed by the local
        // header offset.
        w.u16(uint16_t(e.name.size())).u16(0).u16(0).u16(0).u16(0).u32(0).u32(offsets[i]);
        w.bytes(e.name.data(), e.name.size());
    }
    size_t dirSize = w.size() - dirStart;
    // End record: both disk numbers are 0, then the entry count on this disk and in total, the
    // directory size and start, and a zero comment length.
    w.u32(0x06054b50).u16(0).u16(0).u16(uint16_t(entries_.size())).u16(uint16_t(entries_.size()));
    w.u32(uint32_t(dirSize)).u32(uint32_t(dirStart)).u16(0);
    return w.data();
}
