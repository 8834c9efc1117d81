#pragma once
// A loaded sound: decoded once into the device's format, shared by every source that plays it.
// WAV and OGG, from a file or from bytes in memory, or made from samples. Loading opens the
// audio device when it is not open yet. A file that is missing or cannot be decoded gives a null
// clip and an error line, never an exception. When the game runs silent, clips come back named
// but soundless (length 0) and nothing is decoded. A long sound from a file (music) keeps only
// its length, read from the file's header (WAV or Ogg Vorbis): a source streams it from the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Engine {

class AudioClip {
public:
    // The clip's name is the file name without folder and extension.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // By resource name ("sounds/Choose.wav"), looked up in the app's resources.
    static std::shared_ptr<AudioClip> LoadResource(const std::string& name);
    static std::shared_ptr<AudioClip> LoadFromMemory(const std::string& name, const void* data, std::size_t size);
    // Interleaved samples in -1..1 (clamped) at `frequency`, `channels` 1 or 2.
    static std::shared_ptr<AudioClip> Create(const std::string& name, const std::vector<float>& samples, int channels,
                                             int frequency);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return _name; }
    // Seconds of sound.
    double length() const { return _length; }
    // Frames at the device's rate.
    std::size_t samples() const { return _frames; }

    // The decoded sound, or null when it was made for an earlier device (closed since) or the
    // game runs silent.
    Mix_Chunk* chunk() const;
    // A long sound: never decoded whole, a source streams it from streamPath(). chunk() is null.
    bool isStreamed() const { return !_path.empty(); }
    const std::string& streamPath() const { return _path; }
    // Sounds larger than this once decoded (16-bit at the device's rate) are streamed.
    static constexpr std::uintmax_t kStreamBytes = 1u << 20;
    // Opens the output if this clip was loaded before it opened (playing wants it); true when open.
    bool OpenOutput() const;

private:
    AudioClip(std::string name, Mix_Chunk* chunk);
    // A clip loaded while the output was still closed is decoded when first used once it is open.
    void DecodeDeferred() const;

    std::string _name;
    mutable Mix_Chunk* _chunk = nullptr;
    mutable unsigned _generation = 0;
    mutable double _length = 0.0;
    mutable std::size_t _frames = 0;
    // Deferred: the file or the bytes to decode once the output opens.
    mutable bool _deferred = false;
    bool _loadedClosed = false; // asking it for its sound opens the output
    mutable std::string _deferredPath;
    mutable std::vector<std::uint8_t> _deferredBytes;
    std::string _path; // set when streamed
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace Engine
