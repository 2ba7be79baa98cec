#pragma once

#include "engine/ui/Image.h"

/// The image widget of every screen: the toolkit's image with no behaviour of its own.
class ImageRe : public dm::engine::ui::Image
{
};
