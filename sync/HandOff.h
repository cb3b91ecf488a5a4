// SPDX-License-Identifier: GPL-3.0-or-later
// Items handed from one thread that makes them to another that takes them in order, until the maker closes.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

template <typename Item> class HandOff final {
public:
    void push(Item item) {
        {
            const std::lock_guard lock(mutex_);
            items_.push_back(std::move(item));
        }
        ready_.notify_one();
    }

    // No item follows; the taker gets what is left, then nothing.
    void close() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_one();
    }

    // The next item, waiting for it; nothing once the maker has closed and every item is taken.
    std::optional<Item> take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return closed_ || !items_.empty(); });
        if (items_.empty())
            return std::nullopt;
        Item item = std::move(items_.front());
        items_.pop_front();
        return item;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Item> items_;
    bool closed_ = false;
};
