/*
 * Counts how often a named event reaches it, from construction, which subscribes, to destruction,
 * which unsubscribes with the same name and handler.
 */
#pragma once

#include "core/events/EventsManager.h"

#include <string>
#include <utility>

namespace dm::tests::lobby
{

/// Counts an event while it lives.
class Heard
{
public:
    explicit Heard(std::string name) : name_(std::move(name))
    {
        handler_ = Quillmere::Core::EventsManager::EventHandler::From(
            this, [this](Quillmere::Core::EventData&) { ++count; });
        Quillmere::Core::EventsManager::Subscrib(name_, handler_);
    }
    ~Heard() { Quillmere::Core::EventsManager::UnSubscrib(name_, handler_); }
    // The handler's lambda captures this object's address, so a copied handler would still count
    // into the original.
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    int count = 0;

private:
    std::string name_;
    Quillmere::Core::EventsManager::EventHandler handler_;
};

}  // namespace dm::tests::lobby
