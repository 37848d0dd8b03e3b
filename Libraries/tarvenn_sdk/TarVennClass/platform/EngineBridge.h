#pragma once

namespace tarvenn {

/// Fills the engine's device hooks with calls of the Java class `java::kEngineHelper`. Whoever installs a Java part
/// calls it, before the game starts.
void connectEngineToJava();

}  // namespace tarvenn
