#pragma once

#include "engine/text/LocalizationModels.h"

using engine::FontOptConfig;
using engine::LocalizationFonts;
using engine::LocalizationModel;
using engine::LocalizationModelV2;
