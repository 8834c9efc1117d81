#include "Engine/Audio/AudioClip.h"

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Base/Log.h"
#include "Engine/Services/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace Engine {

namespace {

int BytesPerSample(Uint16 format) { return SDL_AUDIO_BITSIZE(format) / 8; }

// Without a device there is nothing to decode into; a silent game still gets named clips so that
// everything built on them works, only without sound.
bool DeviceReady() {
    AudioDevice::Init();
    return AudioDevice::isOpen();
}

void PutLe16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutLe16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    PutLe16(out, static_cast<std::uint16_t>(v >> 16));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The file's sound in the device's format; null with a log line when it cannot be read.
Mix_Chunk* DecodeFile(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        Log::Error("Audio: cannot open " + path + ": " + SDL_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
    if (chunk == nullptr) Log::Error("Audio: cannot decode " + path + ": " + Mix_GetError());
    return chunk;
}

// A little-endian number of n bytes.
std::uint64_t Le(const std::uint8_t* b, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}

// Frames and rate of a PCM WAV file from its header alone; false when it is not one (the
// file is then decoded to learn its length). Reads from where f stands; leaves f open.
bool ReadWavHeader(SDL_RWops* f, std::uint64_t& frames, std::uint32_t& rate) {
    if (f == nullptr) return false;
    auto le = [](const std::uint8_t* b, int n) { return static_cast<std::uint32_t>(Le(b, n)); };
    std::uint8_t head[12];
    bool ok = SDL_RWread(f, head, 1, 12) == 12 && std::equal(head, head + 4, "RIFF") &&
              std::equal(head + 8, head + 12, "WAVE");
    std::uint32_t blockAlign = 0;
    rate = 0;
    frames = 0;
    // Chunks until "data"; "fmt " must come first, as every writer puts it.
    for (int guard = 0; ok && guard < 64; ++guard) {
        std::uint8_t chunk[8];
        if (SDL_RWread(f, chunk, 1, 8) != 8) {
            ok = false;
            break;
        }
        const std::uint32_t size = le(chunk + 4, 4);
        if (std::equal(chunk, chunk + 4, "fmt ")) {
            std::uint8_t fmt[16];
            if (size < 16 || SDL_RWread(f, fmt, 1, 16) != 16) {
                ok = false;
                break;
            }
            const std::uint32_t tag = le(fmt, 2);
            rate = le(fmt + 4, 4);
            blockAlign = le(fmt + 12, 2);
            // PCM, float or extensible: the data is plain frames of blockAlign bytes.
            ok = (tag == 1 || tag == 3 || tag == 0xFFFE) && rate > 0 && blockAlign > 0;
            if (ok && SDL_RWseek(f, static_cast<Sint64>(size - 16 + (size & 1)), RW_SEEK_CUR) < 0) ok = false;
        } else if (std::equal(chunk, chunk + 4, "data")) {
            const Sint64 here = SDL_RWtell(f), end = SDL_RWsize(f);
            // A header that claims more than the file holds counts what is there.
            const std::uint64_t bytes =
                std::min<std::uint64_t>(size, end > here ? static_cast<std::uint64_t>(end - here) : 0);
            ok = blockAlign > 0;
            frames = ok ? bytes / blockAlign : 0;
            break;
        } else if (SDL_RWseek(f, static_cast<Sint64>(size) + (size & 1), RW_SEEK_CUR) < 0) {
            ok = false;
        }
    }
    return ok && frames > 0;
}

// Frames and rate of an Ogg Vorbis file without decoding it: the rate from the identification
// header on its first page, the frames from the granule position of the stream's last page.
// False when it is not one (or its end is damaged). Reads from where f stands; leaves f open.
bool ReadOggVorbisHeader(SDL_RWops* f, std::uint64_t& frames, std::uint32_t& rate) {
    if (f == nullptr) return false;
    frames = 0;
    rate = 0;
    // Page header (27 bytes), its segment table, then the packet: 1 "vorbis" version channels rate.
    std::uint8_t head[27 + 255 + 16];
    const std::size_t got = SDL_RWread(f, head, 1, sizeof head);
    bool ok = got >= 27 && std::equal(head, head + 4, "OggS") && head[4] == 0;
    const std::size_t packet = ok ? 27u + head[26] : 0;
    ok = ok && got >= packet + 16 && head[packet] == 1 && std::equal(head + packet + 1, head + packet + 7, "vorbis");
    const std::uint64_t serial = ok ? Le(head + 14, 4) : 0;
    if (ok) rate = static_cast<std::uint32_t>(Le(head + packet + 12, 4));
    ok = ok && rate > 0;
    // The last page starts within its largest size of the end.
    const Sint64 size = SDL_RWsize(f);
    const Sint64 tailStart = std::max<Sint64>(0, size - (27 + 255 + 255 * 255));
    std::vector<std::uint8_t> tail;
    if (ok && size > 0 && SDL_RWseek(f, tailStart, RW_SEEK_SET) >= 0) {
        tail.resize(static_cast<std::size_t>(size - tailStart));
        if (SDL_RWread(f, tail.data(), 1, tail.size()) != tail.size()) tail.clear();
    }
    if (!ok || tail.size() < 27) return false;
    for (std::size_t at = tail.size() - 27 + 1; at-- > 0;) {
        const std::uint8_t* page = tail.data() + at;
        if (!std::equal(page, page + 4, "OggS") || page[4] != 0 || Le(page + 14, 4) != serial) continue;
        const std::uint64_t granule = Le(page + 6, 8);
        // All ones: no packet ends on this page; an earlier one has the count.
        if (granule == ~std::uint64_t{0}) continue;
        frames = granule;
        break;
    }
    return frames > 0;
}

// A WAV or Ogg Vorbis file's length from its headers alone, the file opened once.
bool ReadLength(const std::string& path, std::uint64_t& frames, std::uint32_t& rate) {
    SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
    if (f == nullptr) return false;
    const bool known =
        ReadWavHeader(f, frames, rate) || (SDL_RWseek(f, 0, RW_SEEK_SET) == 0 && ReadOggVorbisHeader(f, frames, rate));
    SDL_RWclose(f);
    return known;
}

// The output is not open yet (a window opens it after its first frame is shown): a WAV's
// length comes from its header, and its sound is decoded when the clip is first used.
bool Deferrable() { return AudioDevice::state() == AudioDeviceState::Closed; }

int RateOrRequested() {
    return AudioDevice::actualFrequency() > 0 ? AudioDevice::actualFrequency() : AudioDevice::Frequency;
}

} // namespace

void AudioClip::DecodeDeferred() const {
    if (!_deferred || !AudioDevice::isOpen()) return;
    _deferred = false;
    Mix_Chunk* chunk = nullptr;
    if (!_deferredPath.empty()) {
        chunk = DecodeFile(_deferredPath);
    } else {
        SDL_RWops* memory = SDL_RWFromConstMem(_deferredBytes.data(), static_cast<int>(_deferredBytes.size()));
        chunk = memory ? Mix_LoadWAV_RW(memory, 1) : nullptr;
        if (chunk == nullptr) Log::Error("Audio: cannot decode sound data for " + _name + ": " + Mix_GetError());
    }
    _deferredPath.clear();
    std::vector<std::uint8_t>().swap(_deferredBytes);
    _chunk = chunk;
    _generation = AudioDevice::generation();
    int frequency = AudioDevice::actualFrequency();
    int channels = AudioDevice::actualChannels();
    Uint16 format = 0;
    int ignored = 0;
    if (_chunk != nullptr && Mix_QuerySpec(&ignored, &format, &ignored) != 0 && frequency > 0 && channels > 0) {
        _frames = _chunk->alen / static_cast<std::size_t>(BytesPerSample(format) * channels);
        _length = static_cast<double>(_frames) / frequency;
    }
}

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk)
    : _name(std::move(name)), _chunk(chunk), _generation(AudioDevice::generation()) {
    int frequency = AudioDevice::actualFrequency();
    int channels = AudioDevice::actualChannels();
    Uint16 format = 0;
    int ignored = 0;
    if (_chunk != nullptr && Mix_QuerySpec(&ignored, &format, &ignored) != 0 && frequency > 0 && channels > 0) {
        std::size_t frameBytes = static_cast<std::size_t>(BytesPerSample(format) * channels);
        _frames = _chunk->alen / frameBytes;
        _length = static_cast<double>(_frames) / frequency;
    }
}

AudioClip::~AudioClip() {
    if (_chunk != nullptr) Mix_FreeChunk(_chunk);
}

bool AudioClip::OpenOutput() const {
    // Asking for the sound wants the output: a clip loaded before it opened opens it now.
    if (_loadedClosed && AudioDevice::state() == AudioDeviceState::Closed) AudioDevice::Init();
    return AudioDevice::isOpen();
}

Mix_Chunk* AudioClip::chunk() const {
    if (isStreamed() || !OpenOutput()) return nullptr;
    DecodeDeferred();
    if (_generation != AudioDevice::generation()) return nullptr;
    return _chunk;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Audio: no sound file at " + path);
        return nullptr;
    }
    // A long sound is never decoded whole; a WAV's or an Ogg's headers tell its length, and so
    // how much it would take decoded (an Ogg is a tenth of that on disk).
    std::uint64_t fileFrames = 0;
    std::uint32_t fileRate = 0;
    const bool known = ReadLength(path, fileFrames, fileRate);
    const std::uintmax_t fileBytes = std::filesystem::file_size(path, ec);
    const double decodedBytes =
        known ? static_cast<double>(fileFrames) / fileRate * RateOrRequested() * AudioDevice::OutputChannels * 2
              : static_cast<double>(ec ? 0 : fileBytes);
    const bool streamed = decodedBytes > static_cast<double>(kStreamBytes);
    if (known && (streamed || Deferrable())) {
        std::shared_ptr<AudioClip> clip(new AudioClip(name, nullptr));
        clip->_length = static_cast<double>(fileFrames) / fileRate;
        clip->_frames = static_cast<std::size_t>(std::llround(clip->_length * RateOrRequested()));
        clip->_loadedClosed = Deferrable();
        if (streamed) {
            clip->_path = path;
        } else {
            clip->_deferred = true;
            clip->_deferredPath = path;
        }
        return clip;
    }
    if (!DeviceReady()) return std::shared_ptr<AudioClip>(new AudioClip(name, nullptr));
    Mix_Chunk* chunk = DecodeFile(path);
    if (chunk == nullptr) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip(name, chunk));
    // Other formats are decoded once to learn their length.
    if (streamed || clip->_frames * AudioDevice::OutputChannels * 2 > kStreamBytes) {
        Mix_FreeChunk(clip->_chunk);
        clip->_chunk = nullptr;
        clip->_path = path;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& name) {
    std::string path = Resources::FullPath(name); // logs when the name is bad or missing
    if (path.empty()) return nullptr;
    return Load(path);
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(const std::string& name, const void* data, std::size_t size) {
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        Log::Error("Audio: no sound data for " + name);
        return nullptr;
    }
    if (Deferrable()) {
        std::uint64_t frames = 0;
        std::uint32_t rate = 0;
        SDL_RWops* memory = SDL_RWFromConstMem(data, static_cast<int>(size));
        const bool wav = ReadWavHeader(memory, frames, rate);
        if (memory) SDL_RWclose(memory);
        if (wav) {
            std::shared_ptr<AudioClip> clip(new AudioClip(name, nullptr));
            clip->_length = static_cast<double>(frames) / rate;
            clip->_frames = static_cast<std::size_t>(std::llround(clip->_length * RateOrRequested()));
            clip->_deferred = true;
            clip->_loadedClosed = true;
            const auto* b = static_cast<const std::uint8_t*>(data);
            clip->_deferredBytes.assign(b, b + size);
            return clip;
        }
    }
    if (!DeviceReady()) return std::shared_ptr<AudioClip>(new AudioClip(name, nullptr));
    SDL_RWops* memory = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (memory == nullptr) {
        Log::Error("Audio: cannot read sound data for " + name + ": " + SDL_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(memory, 1);
    if (chunk == nullptr) {
        Log::Error("Audio: cannot decode sound data for " + name + ": " + Mix_GetError());
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(name, chunk));
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, const std::vector<float>& samples, int channels,
                                             int frequency) {
    if ((channels != 1 && channels != 2) || frequency <= 0 || samples.empty() ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Error("Audio: bad samples for " + name);
        return nullptr;
    }
    // Wrapped as a 16-bit WAV in memory: the mixer then converts it to the device's format.
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + dataBytes);
    PutTag(wav, "RIFF");
    PutLe32(wav, 36 + dataBytes);
    PutTag(wav, "WAVE");
    PutTag(wav, "fmt ");
    PutLe32(wav, 16);
    PutLe16(wav, 1);
    PutLe16(wav, static_cast<std::uint16_t>(channels));
    PutLe32(wav, static_cast<std::uint32_t>(frequency));
    PutLe32(wav, static_cast<std::uint32_t>(frequency * channels * 2));
    PutLe16(wav, static_cast<std::uint16_t>(channels * 2));
    PutLe16(wav, 16);
    PutTag(wav, "data");
    PutLe32(wav, dataBytes);
    for (float s : samples) {
        float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        PutLe16(wav, static_cast<std::uint16_t>(v));
    }
    return LoadFromMemory(name, wav.data(), wav.size());
}

} // namespace Engine
