/*
 * Lends audio sources to sound players and playlists and takes them back once they fall silent. A
 * request takes the longest-waiting live source from the free list, or makes a new one with the
 * template's settings, records the owner in the watcher beside it and returns it inactive. When
 * the owner activates it, OnEnable starts Watch, which polls the owner and in the end calls the
 * matching Recycle method. The two pools are process-wide statics, so their templates and free
 * lists are shared by every caller.
 */
#include "ZFramework/Implement/Media/MediaSourceObject.h"

#include "ZFramework/Implement/Media/AudioClipPlayer.h"
#include "ZFramework/Implement/Media/Playlist.h"
#include "ZFramework/Implement/ZFramework6.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/JsonText.h"
#include "Engine/Services/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>

namespace ZFramework::Implement {

namespace {

struct Pool {
    Engine::Ref<Engine::AudioSource> sourceTemplate;
    std::deque<Engine::Ref<Engine::AudioSource>> free;
};

Pool& SoundPool() {
    static Pool pool;
    return pool;
}
Pool& PlaylistPool() {
    static Pool pool;
    return pool;
}

void PlaceUnderHost(Engine::SceneObject* object) {
    ZFramework6* host = ZFramework6::Instance();
    object->SetParent(host->gameObject());
    object->rectTransform().SetAnchoredPosition({0.0f, 0.0f});
}

Engine::AudioSource* MakeDefaultTemplate(const char* name) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name);
    PlaceUnderHost(object);
    object->SetActive(false);
    auto* source = object->AddComponent<Engine::AudioSource>();
    source->SetPlayOnAwake(false);
    return source;
}

// Returns null when the resource is missing, unreadable or not a JSON object; the callers store
// that null, and the next template request then makes the default. A key of the wrong type is
// skipped without an error: a "volume" of "0.5" is a string, so the volume stays as the new source
// had it.
Engine::AudioSource* LoadTemplate(const std::string& path, const char* name) {
    if (!Engine::Resources::Exists(path)) return nullptr;
    std::optional<std::string> text = Engine::Resources::ReadText(path);
    if (!text) return nullptr;
    std::string why;
    nlohmann::json doc = Engine::ParseJson(*text, why);
    if (doc.is_discarded() || !doc.is_object()) {
        Engine::Log::Error("Audio source template " + path + " is not a JSON object" +
                           (why.empty() ? "" : " (" + why + ")") + "; the default template is used");
        return nullptr;
    }
    Engine::AudioSource* source = MakeDefaultTemplate(name);
    if (auto clip = doc.find("clip"); clip != doc.end() && clip->is_string()) {
        std::string file = Engine::Resources::FullPath(clip->get<std::string>());
        if (!file.empty()) source->SetClip(Engine::AudioClip::Load(file));
    }
    if (auto v = doc.find("volume"); v != doc.end() && v->is_number()) source->SetVolume(v->get<float>());
    if (auto m = doc.find("mute"); m != doc.end() && m->is_boolean()) source->SetMute(m->get<bool>());
    if (auto l = doc.find("loop"); l != doc.end() && l->is_boolean()) source->SetLoop(l->get<bool>());
    if (auto g = doc.find("mixerGroup"); g != doc.end() && g->is_string())
        source->SetOutputAudioMixerGroup(Engine::AudioMixerGroup::Named(g->get<std::string>()));
    return source;
}

// A copy of the template, inactive, under the host, with its watcher.
template <class Watcher>
Engine::AudioSource* TakeSource(Pool& pool, Engine::AudioSource* sourceTemplate, Watcher*& watcher) {
    Engine::AudioSource* source = nullptr;
    // Entries whose source has been destroyed yield null and are dropped on the way: with a dead
    // entry, A and B on the list, two pops return A and leave B.
    while (!pool.free.empty() && !source) {
        source = pool.free.front().get();
        pool.free.pop_front();
    }
    if (!source) {
        Engine::SceneObject* object = Engine::SceneObject::Create(sourceTemplate->gameObject()->name() + "(Clone)");
        // Inactive before the watcher is added, so that Watch does not start until the caller has
        // recorded the owner.
        object->SetActive(false);
        source = object->AddComponent<Engine::AudioSource>();
        // Only a new source copies the template. One from the free list keeps the settings it came
        // back with, so a changed template shows only in sources made later.
        source->CopySettingsFrom(*sourceTemplate);
        object->AddComponent<Watcher>();
    }
    watcher = source->gameObject()->GetComponent<Watcher>();
    PlaceUnderHost(source->gameObject());
    return source;
}

void GiveBack(Pool& pool, Engine::AudioSource* source) {
    // Recycling a source twice must not list it twice, or TakeSource would lend it to two owners.
    for (const auto& r : pool.free)
        if (r.get() == source) return; // on the free list at most once
    pool.free.push_back(Engine::Ref<Engine::AudioSource>(source));
}

std::vector<Engine::AudioSource*> Live(const Pool& pool) {
    std::vector<Engine::AudioSource*> out;
    for (const auto& r : pool.free)
        if (r) out.push_back(r.get());
    return out;
}

} // namespace

Engine::AudioSource* MediaSourceObject::SoundSourceTemplate() {
    Pool& pool = SoundPool();
    if (!pool.sourceTemplate) pool.sourceTemplate = MakeDefaultTemplate(SoundTemplateName);
    return pool.sourceTemplate.get();
}

// Null is accepted: the next SoundSourceTemplate call then makes the default.
void MediaSourceObject::SetSoundSourceTemplate(Engine::AudioSource* source) { SoundPool().sourceTemplate = source; }

Engine::AudioSource* MediaSourceObject::PlaylistSourceTemplate() {
    Pool& pool = PlaylistPool();
    if (!pool.sourceTemplate) pool.sourceTemplate = MakeDefaultTemplate(PlaylistTemplateName);
    return pool.sourceTemplate.get();
}

void MediaSourceObject::SetPlaylistSourceTemplate(Engine::AudioSource* source) {
    PlaylistPool().sourceTemplate = source;
}

void MediaSourceObject::LoadSoundSource(const std::string& path) {
    SoundPool().sourceTemplate = LoadTemplate(path, SoundTemplateName);
}

void MediaSourceObject::LoadPlaylistSource(const std::string& path) {
    PlaylistPool().sourceTemplate = LoadTemplate(path, PlaylistTemplateName);
}

Engine::AudioSource* MediaSourceObject::GetSoundFxSource(const std::shared_ptr<AudioClipPlayer>& playerClip) {
    SoundSourcePoolObject* watcher = nullptr;
    Engine::AudioSource* source = TakeSource(SoundPool(), SoundSourceTemplate(), watcher);
    // Set while the source is still inactive, since Watch reads it after activation; on a reused
    // source this replaces the previous owner.
    if (watcher) watcher->clipPlayer = playerClip;
    return source;
}

Engine::AudioSource* MediaSourceObject::GetPlaylistSource(const std::shared_ptr<Playlist>& playlist) {
    PlaylistSourcePoolObject* watcher = nullptr;
    Engine::AudioSource* source = TakeSource(PlaylistPool(), PlaylistSourceTemplate(), watcher);
    if (watcher) watcher->playlist = playlist;
    return source;
}

void MediaSourceObject::RecycleSoundSource(Engine::AudioSource* soundSource) {
    if (!soundSource) return;
    soundSource->gameObject()->SetActive(false);
    // The owner lets go only if it still holds this very source; a player that has since been
    // given another keeps that one.
    if (auto* watcher = soundSource->gameObject()->GetComponent<SoundSourcePoolObject>())
        if (const auto& owner = watcher->clipPlayer)
            if (owner->SourceObject() == soundSource) owner->SetSourceObject(nullptr);
    GiveBack(SoundPool(), soundSource);
}

void MediaSourceObject::RecyclePlaylistSource(Engine::AudioSource* playlistSource) {
    if (!playlistSource) return;
    playlistSource->gameObject()->SetActive(false);
    // A playlist that no longer exists needs no release; a live one also clears the source from
    // its tracks.
    if (auto* watcher = playlistSource->gameObject()->GetComponent<PlaylistSourcePoolObject>())
        if (auto owner = watcher->playlist.lock()) owner->ReleaseSource(playlistSource);
    GiveBack(PlaylistPool(), playlistSource);
}

std::vector<Engine::AudioSource*> MediaSourceObject::FreeSoundSources() { return Live(SoundPool()); }
std::vector<Engine::AudioSource*> MediaSourceObject::FreePlaylistSources() { return Live(PlaylistPool()); }

// Sources on loan during a reset can still come back: recycling puts them on the new free list.
void MediaSourceObject::Reset() {
    SoundPool() = Pool{};
    PlaylistPool() = Pool{};
}

// Watchers.

Engine::AudioSource* SoundSourcePoolObject::Source() {
    // Looked up on demand, so that Watch does not depend on Start having run.
    if (!_audioSource) _audioSource = GetComponent<Engine::AudioSource>();
    return _audioSource;
}

void SoundSourcePoolObject::Start() { _audioSource = GetComponent<Engine::AudioSource>(); }

void SoundSourcePoolObject::OnEnable() { RestartRoutine(_waitDeactive, Watch()); }

// Waits while the owner is paused or its source plays, then half a second more, and starts over if
// sound has resumed by then. A sound restarted 0.3 s after it ended keeps its source; one still
// silent at the check loses it.
Engine::Routine SoundSourcePoolObject::Watch() {
    for (;;) {
        co_await Engine::NextFrame{};
        std::shared_ptr<AudioClipPlayer> owner = clipPlayer;
        if (!owner || !owner->IsSourceActived()) break;
        while (owner->IsPaused() || (owner->SourceObject() && owner->SourceObject()->isPlaying()))
            co_await Engine::NextFrame{};
        co_await Engine::WaitSeconds{0.5};
        if (owner->IsPaused() || (owner->SourceObject() && owner->SourceObject()->isPlaying())) continue;
        break;
    }
    // Deactivating ends this routine too, so nothing may follow the hand-back.
    MediaSourceObject::RecycleSoundSource(Source());
}

Engine::AudioSource* PlaylistSourcePoolObject::Source() {
    if (!_audioSource) _audioSource = GetComponent<Engine::AudioSource>();
    return _audioSource;
}

void PlaylistSourcePoolObject::Start() { _audioSource = GetComponent<Engine::AudioSource>(); }

void PlaylistSourcePoolObject::OnEnable() { RestartRoutine(_waitDeactive, Watch()); }

// Follows the same steps as the sound watcher. The half second also bridges the few silent frames
// PlayPlayList leaves between two tracks, so the source is not taken away in mid-list.
Engine::Routine PlaylistSourcePoolObject::Watch() {
    for (;;) {
        co_await Engine::NextFrame{};
        // The lock keeps the playlist alive through this round of waits; one already gone gives
        // null, and its source goes back at once.
        auto owner = playlist.lock();
        if (!owner || !owner->IsSourceActived()) break;
        while (owner->IsPaused() || (owner->SourceObject() && owner->SourceObject()->isPlaying()))
            co_await Engine::NextFrame{};
        co_await Engine::WaitSeconds{0.5};
        if (owner->IsPaused() || (owner->SourceObject() && owner->SourceObject()->isPlaying())) continue;
        break;
    }
    MediaSourceObject::RecyclePlaylistSource(Source());
}

} // namespace ZFramework::Implement
