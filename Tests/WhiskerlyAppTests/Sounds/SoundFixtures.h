#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace whiskerly::testing {

// Writes `samples` (interleaved) as a sound file, a float WAV unless told otherwise, making the
// folders it needs. Written in pieces, as the Vorbis encoder wants.
inline bool writeSoundFile(const QString& path, const std::vector<float>& samples, int rate = 48000,
                           int channels = 1, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    bool written = true;
    for (sf_count_t at = 0; at < frames && written; at += 8192) {
        const sf_count_t count = std::min<sf_count_t>(8192, frames - at);
        written = sf_writef_float(file, samples.data() + at * channels, count) == count;
    }
    sf_close(file);
    return written;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A 16-bit PCM WAV header with the given channel count and rate, followed by `dataBytes` zeros.
inline QByteArray wavBytes(quint16 channels, quint32 rate, quint32 dataBytes = 64) {
    QByteArray bytes;
    const auto u32 = [&bytes](quint32 v) {
        for (int i = 0; i < 4; ++i) bytes.append(char((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [&bytes](quint16 v) {
        bytes.append(char(v & 0xff));
        bytes.append(char(v >> 8));
    };
    bytes.append("RIFF");
    u32(36 + dataBytes);
    bytes.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(quint16(channels * 2));
    u16(16);
    bytes.append("data");
    u32(dataBytes);
    bytes.append(QByteArray(int(dataBytes), '\0'));
    return bytes;
}

// The 43 bytes of a FLAC file that is all header: a STREAMINFO block claiming `frames` frames
// of 16-bit mono at 44.1 kHz, and no audio.
inline QByteArray flacHeaderBytes(std::uint64_t frames) {
    QByteArray bytes("fLaC");
    bytes.append(char(0x80));  // the last metadata block, STREAMINFO, 34 bytes
    bytes.append(char(0)).append(char(0)).append(char(34));
    const auto put = [&bytes](std::uint64_t v, int count) {
        for (int i = count - 1; i >= 0; --i) bytes.append(char((v >> (8 * i)) & 0xff));
    };
    put(4096, 2);  // block sizes
    put(4096, 2);
    put(0, 3);     // frame sizes unknown
    put(0, 3);
    // Rate (20 bits), channels - 1 (3), bits - 1 (5), frames (36).
    put((std::uint64_t(44100) << 44) | (std::uint64_t(15) << 36) | (frames & 0xFFFFFFFFFull), 8);
    bytes.append(QByteArray(16, '\0'));  // no MD5
    bytes.append('\0');
    return bytes;
}

// A FLAC file whose header leaves its length out (0 frames: unknown), so that only decoding it
// tells how long it is.
inline bool writeFlacOfUnknownLength(const QString& path, const std::vector<float>& samples, int rate) {
    if (!writeSoundFile(path, samples, rate, 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    // The frame count is the low 36 bits of STREAMINFO's bytes 10 to 17.
    if (bytes.size() < 26 || !bytes.startsWith("fLaC")) return false;
    bytes[21] = char(bytes[21] & 0xf0);
    for (int i = 22; i < 26; ++i) bytes[i] = 0;
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// Ogg's page checksum: CRC-32 with the polynomial 0x04c11db7, not reflected, from 0.
inline quint32 oggPageChecksum(const QByteArray& page) {
    quint32 crc = 0;
    for (char byte : page) {
        crc ^= quint32(quint8(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Ten seconds of Ogg Vorbis at 8 kHz whose last page says the stream ends at `claimedSeconds`:
// the length a reader takes from it, as from a real file that long, without encoding one.
// (A stream of a single audio page is measured another way.)
inline bool writeOggClaiming(const QString& path, double claimedSeconds) {
    if (!writeSoundFile(path, std::vector<float>(80000, 0.0f), 8000, 1, SF_FORMAT_OGG | SF_FORMAT_VORBIS)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    const qsizetype last = bytes.lastIndexOf("OggS");
    if (last < 0 || last + 27 > bytes.size()) return false;
    const auto granule = std::uint64_t(claimedSeconds * 8000);
    for (int i = 0; i < 8; ++i) bytes[last + 6 + i] = char((granule >> (8 * i)) & 0xff);
    qsizetype length = 27 + quint8(bytes[last + 26]);
    for (int i = 0; i < quint8(bytes[last + 26]); ++i) length += quint8(bytes[last + 27 + i]);
    for (int i = 0; i < 4; ++i) bytes[last + 22 + i] = 0;
    const quint32 crc = oggPageChecksum(bytes.mid(last, length));
    for (int i = 0; i < 4; ++i) bytes[last + 22 + i] = char((crc >> (8 * i)) & 0xff);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

}  // namespace whiskerly::testing
