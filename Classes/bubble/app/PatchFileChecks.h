#pragma once

/// Gives the hot update the checks of the kinds of file that only the game reads (its tables, levels and shaders), so
/// that a patch whose copy of one cannot be read is set aside before the game reads it.
void addPatchFileChecks();
