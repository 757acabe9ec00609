#pragma once

#include "editor/PreviewPlayer.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace tamrix::test {

// A preview player that the test drives: seeks wait until `finishSeeks`, notifications wait
// until `deliver`, and the test reports time, duration and the end itself.
class ScriptedPreviewPlayer : public PreviewPlayer {
  public:
    struct Seek {
        double seconds = 0;
        bool hasCompletion = false;
    };

    float rate() const override { return rate_; }
    void setRate(float rate) override {
        if (rate != rate) return;
        rate = rate > 0 ? rate : 0;
        rateChanges.push_back(rate);
        if (rate == rate_) return;
        rate_ = rate;
        queue([this] {
            for (auto& [token, callback] : rateObservers_)
                callback();
        });
    }
    media::Time currentTime() const override { return media::Time::fromSeconds(time_); }
    void seek(media::Time to, std::function<void(bool)> completion) override {
        seeks.push_back({to.seconds(), bool(completion)});
        time_ = to.seconds();
        if (!pendingSeeks_.empty() && pendingSeeks_.back()) {
            auto superseded = std::move(pendingSeeks_.back());
            pendingSeeks_.back() = {};
            queue([superseded] { superseded(false); });
        }
        pendingSeeks_.push_back(std::move(completion));
    }

    Token addPeriodicTimeObserver(media::Time, std::function<void(media::Time)> callback) override {
        periodic_[++next_] = std::move(callback);
        return next_;
    }
    Token addRateObserver(std::function<void()> callback) override {
        rateObservers_[++next_] = std::move(callback);
        return next_;
    }
    Token addItemDurationObserver(std::function<void(media::Time)> callback) override {
        durationObservers_[++next_] = std::move(callback);
        return next_;
    }
    Token addPlayedToEndObserver(std::function<void()> callback) override {
        endObservers_[++next_] = std::move(callback);
        return next_;
    }
    void removeObserver(Token token) override {
        periodic_.erase(token);
        rateObservers_.erase(token);
        durationObservers_.erase(token);
        endObservers_.erase(token);
    }

    // Runs what the player would have posted to the main thread so far.
    void deliver() {
        while (!pending_.empty()) {
            auto call = std::move(pending_.front());
            pending_.pop_front();
            call();
        }
    }
    // Completes the outstanding seeks as finished, then delivers.
    void finishSeeks() {
        auto seeksToFinish = std::move(pendingSeeks_);
        pendingSeeks_.clear();
        for (auto& completion : seeksToFinish)
            if (completion) queue([completion] { completion(true); });
        deliver();
    }
    void reportDuration(double seconds) {
        for (auto& [token, callback] : durationObservers_)
            callback(media::Time::fromSeconds(seconds));
    }
    void tick(double seconds) {
        time_ = seconds;
        for (auto& [token, callback] : std::map(periodic_))
            callback(media::Time::fromSeconds(seconds));
    }
    void reachEnd() {
        rate_ = 0;
        for (auto& [token, callback] : std::map(endObservers_))
            callback();
    }
    std::size_t observerCount() const {
        return periodic_.size() + rateObservers_.size() + durationObservers_.size() + endObservers_.size();
    }

    std::vector<Seek> seeks;
    std::vector<float> rateChanges;

  private:
    void queue(std::function<void()> call) { pending_.push_back(std::move(call)); }

    float rate_ = 0;
    double time_ = 0;
    Token next_ = 0;
    std::map<Token, std::function<void(media::Time)>> periodic_;
    std::map<Token, std::function<void()>> rateObservers_;
    std::map<Token, std::function<void(media::Time)>> durationObservers_;
    std::map<Token, std::function<void()>> endObservers_;
    std::deque<std::function<void(bool)>> pendingSeeks_;
    std::deque<std::function<void()>> pending_;
};

} // namespace tamrix::test
