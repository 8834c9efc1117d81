#pragma once
// A stepwise request as the caller sees it: every MoveNext() advances it one step and, while it
// returns true, Current() is that step's value; once it returns false the request has ended and
// Current() keeps the last value, the outcome. Nothing happens before the first MoveNext().
// Dropping or cancelling an unfinished one ends its transfer.
#include "Game/WebServices/ResultData.h"

#include <functional>
#include <memory>

namespace ZAdService {

class ResultRoutine {
public:
    // step sets the next value and returns true (setting isOutcome when that value is the final
    // one), or returns false when there is no next value.
    using Step = std::function<bool(ResultData&, bool& isOutcome)>;

    ResultRoutine() = default; // ended, no value
    ResultRoutine(Step step, std::function<void()> cancel);
    ResultRoutine(ResultRoutine&&) noexcept = default;
    ResultRoutine& operator=(ResultRoutine&& o) noexcept;
    ResultRoutine(const ResultRoutine&) = delete;
    ResultRoutine& operator=(const ResultRoutine&) = delete;
    ~ResultRoutine();

    bool MoveNext();
    const ResultData& Current() const { return _current; }
    bool IsEnded() const { return !_step; }
    // Current() is the outcome: the next MoveNext() only ends the routine.
    bool HasOutcome() const { return _hasOutcome; }
    // Ends it now; the transfer (if any) is stopped. No further values.
    void Cancel();

private:
    Step _step;
    std::function<void()> _cancel;
    ResultData _current;
    bool _hasOutcome = false;
};

} // namespace ZAdService
