/*
 * Each override appends its line to the journal before it runs the matching hook, so whatever a
 * hook causes is written after the call that caused it. Probes given the same journal show the
 * order of calls across objects.
 */
#pragma once
// A behaviour that writes every call it gets into a shared journal, as "name:Call".
#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Time.h"

#include <functional>
#include <string>
#include <vector>

namespace RuntimeTest {

using Journal = std::vector<std::string>;

class Probe : public Engine::Behaviour {
public:
    Probe(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}

    std::function<void()> onAwake, onStart, onUpdate, onEnable, onDisable, onDestroy;
    // Silences just the Update and LateUpdate lines; the counters and onUpdate go on working.
    bool logUpdates = true;
    int updates = 0;
    int lateUpdates = 0;

    const std::string& tag() const { return _tag; }
    Journal& journal() { return _journal; }

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override {
        Note("OnEnable");
        if (onEnable) onEnable();
    }
    void Start() override {
        Note("Start");
        if (onStart) onStart();
    }
    void Update() override {
        ++updates;
        if (logUpdates) Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        ++lateUpdates;
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override {
        Note("OnDisable");
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy();
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }

    void Note(const std::string& what) { _journal.push_back(_tag + ":" + what); }

private:
    // Held by reference, so the journal has to outlive the probe, up to the OnDisable and
    // OnDestroy lines written when it goes.
    Journal& _journal;
    std::string _tag;
};

} // namespace RuntimeTest
