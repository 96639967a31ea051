#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>

namespace db {

// What a keep-alive's checks last heard from the server, shared across threads with the connections
// that talk to the same server. The keep-alive stamps it after each check on a thread of its own; a
// connection waiting for a reply reads it, so that a long statement on a server that still answers
// the checks goes on, while a link or a server that has gone silent is given up.
class Heartbeat {
public:
    using Clock = std::chrono::steady_clock;

    // How long a wait may last while the server answers no check.
    explicit Heartbeat(std::chrono::milliseconds limit)
        : limit_(limit) {}

    std::chrono::milliseconds limit() const { return limit_; }

    // Whether the checks run on ticks of their own: only then does a silence tell anything.
    void setBeating(bool beating) { beating_ = beating; }
    bool beating() const { return beating_; }

    // A check was answered: the server counts as reachable again.
    void answered() {
        lastAnswered_ = Clock::now().time_since_epoch().count();
        unreachable_ = false;
    }
    // A check, or a connect meant to follow one, got no answer: the server counts as unreachable
    // until a check is answered.
    void unanswered() { unreachable_ = true; }
    bool unreachable() const { return unreachable_; }

    // Whether a wait that began at since is given up: the checks run, the wait has lasted the limit,
    // and no check was answered within the limit either.
    bool outwaited(Clock::time_point since) const {
        const Clock::time_point last{Clock::duration(lastAnswered_.load())};
        return beating_ && Clock::now() - std::max(since, last) > limit_;
    }

private:
    const std::chrono::milliseconds limit_;
    std::atomic<bool> beating_{false};
    std::atomic<bool> unreachable_{false};
    std::atomic<Clock::rep> lastAnswered_{Clock::time_point::min().time_since_epoch().count()};
};

} // namespace db
