#pragma once

#include "engine/scene/Component.h"

#include <any>

/// The base cells of the recycling list and grid views: a concrete cell fills itself from its item.
class Cell : public dm::engine::scene::Component
{
public:
    virtual void UpdateContent(const std::any& itemData) { (void)itemData; }
};

class GridCell : public dm::engine::scene::Component
{
public:
    virtual void UpdateContent(const std::any& itemData) { (void)itemData; }
};
