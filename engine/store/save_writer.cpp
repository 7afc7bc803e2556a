#include "engine/store/save_writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kFirstBackOff{10};
constexpr std::chrono::milliseconds kMaxBackOff{500};
}  // namespace

SaveWriter::SaveWriter(SaveFile file, StoreView contents)
    : file_(std::move(file)), path_(file_.path()), contents_(std::move(contents)) {
    thread_ = std::thread([this] { run(); });
}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SaveWriter::submit(SaveBatch& batch) {
    if (batch.empty()) return;
    {
        std::lock_guard lock(mutex_);
        queued_.absorb_newer(std::move(batch));
        submitted_frame_ = queued_.frame;
    }
    wake_.notify_one();
}

bool SaveWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = submitted_frame_;
    if (committed_frame_ >= target) return true;
    const std::uint64_t attempts = attempts_;
    hurry_ = true;
    wake_.notify_one();
    done_.wait(lock,
               [&] { return committed_frame_ >= target || (lasting_failure_ && attempts_ > attempts); });
    return committed_frame_ >= target;
}

void SaveWriter::run() {
    SaveBatch work;
    SaveBatch incoming;
    Clock::time_point retry_at{};
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto ready = [this] { return stopping_ || hurry_ || !queued_.empty(); };
        if (work.empty()) {
            wake_.wait(lock, ready);
        } else {
            wake_.wait_until(lock, retry_at, ready);
        }
        if (stopping_) return;
        hurry_ = false;
        // Only a swap under the lock: the game thread hands over its next frame meanwhile.
        std::swap(incoming, queued_);
        lock.unlock();

        if (!incoming.empty()) {
            incoming.apply_to(contents_);
            work.absorb_newer(std::move(incoming));
        }
        const bool attempted = !work.empty();
        bool committed = false;
        bool lasting = false;
        std::uint64_t frame = work.frame;
        if (attempted) {
            const SaveFile::Outcome outcome = write(work);
            const auto now = Clock::now();
            committed = outcome.ok();
            if (committed) {
                work.reset();
                if (reported_)
                    log::engine_info(fmt::format("Save store: saves reach \"{}\" again.", path_.string()));
                failing_ = reported_ = false;
            } else {
                note_failure(outcome, now);
                lasting = now - failing_since_ >= kLasting;
                retry_at = now + back_off_;
            }
        }

        lock.lock();
        if (!attempted) continue;
        ++attempts_;
        if (committed) committed_frame_ = frame;
        lasting_failure_ = lasting;
        done_.notify_all();
    }
}

SaveFile::Outcome SaveWriter::write(const SaveBatch& work) {
    // A file closed by a failed recovery may have lost anything: it gets everything.
    if (!file_.is_open()) {
        rewrite_all_ = true;
        SaveFile::Outcome opened = file_.open(path_);
        if (opened.failure == SaveFile::Failure::Damaged) opened = recover(opened.reason);
        if (!opened.ok()) return opened;
    }
    SaveFile::Outcome outcome = rewrite_all_ ? file_.replace_all(contents_) : file_.commit(work);
    if (outcome.failure == SaveFile::Failure::Damaged) {
        outcome = recover(outcome.reason);
        if (outcome.ok()) outcome = file_.replace_all(contents_);
    }
    if (outcome.ok()) rewrite_all_ = false;
    return outcome;
}

SaveFile::Outcome SaveWriter::recover(const std::string& reason) {
    file_.close();
    rewrite_all_ = true;
    std::string why;
    const auto aside = SaveFile::set_aside(path_, why);
    if (!aside) {
        return {SaveFile::Failure::Unusable,
                fmt::format("the file is damaged ({}) and could not be moved aside ({})", reason, why)};
    }
    log::engine_error(fmt::format("Save store: \"{}\" is damaged ({}); moved it to \"{}\" and started a fresh save.",
                           path_.string(), reason, aside->string()));
    return file_.open(path_);
}

void SaveWriter::note_failure(const SaveFile::Outcome& outcome, Clock::time_point now) {
    if (!failing_) {
        failing_ = true;
        failing_since_ = now;
        back_off_ = kFirstBackOff;
    } else {
        back_off_ = std::min(back_off_ * 2, kMaxBackOff);
    }
    if (reported_) return;
    if (outcome.failure == SaveFile::Failure::Busy) {
        if (now - failing_since_ < kLasting) return;
        log::engine_error(
            fmt::format("Save store: \"{}\" stays locked by another program ({}); saves are kept and "
                        "tried again.",
                        path_.string(), outcome.reason));
    } else {
        log::engine_error(
            fmt::format("Save store: could not commit saves to \"{}\" ({}); they are kept and tried again.",
                        path_.string(), outcome.reason));
    }
    reported_ = true;
}

}  // namespace engine
