#pragma once

/// The registry of element kinds: where kind ids meet their classes. Each family's folder lists its own kinds.
class BsInitializer {
public:
    /// The first call fills BsElementFactory and BsElmAnimFactory. Part of `bubble_elements_view`.
    static BsInitializer* getInstance();
    /// The first call fills BsElementFactory alone, for a board without views.
    static void registerLogic();

private:
    BsInitializer();
};
