/*
 * Drives a request through its step callback; an empty _step is what marks the routine as ended.
 */
#include "Game/WebServices/ResultRoutine.h"

namespace ZAdService {

ResultRoutine::ResultRoutine(Step step, std::function<void()> cancel)
    : _step(std::move(step)), _cancel(std::move(cancel)) {}

ResultRoutine& ResultRoutine::operator=(ResultRoutine&& o) noexcept {
    if (this != &o) {
        Cancel();
        _step = std::move(o._step);
        _cancel = std::move(o._cancel);
        _current = std::move(o._current);
        _hasOutcome = o._hasOutcome;
    }
    return *this;
}

ResultRoutine::~ResultRoutine() { Cancel(); }

bool ResultRoutine::MoveNext() {
    if (!_step) return false;
    // The previous call delivered the outcome, so this one only releases the callbacks and leaves
    // _current readable.
    if (_hasOutcome) {
        _step = nullptr;
        _cancel = nullptr;
        return false;
    }
    if (_step(_current, _hasOutcome)) return true;
    _step = nullptr;
    _cancel = nullptr;
    return false;
}

void ResultRoutine::Cancel() {
    // MoveNext empties _cancel at the end, so destroying a finished routine calls nothing.
    if (_cancel) _cancel();
    _cancel = nullptr;
    _step = nullptr;
}

} // namespace ZAdService
