#pragma once

/// A shortcut icon in one of the home screen's two columns.
class HomeBtnProtocol {
public:
    virtual ~HomeBtnProtocol() = default;

    /// Whether the icon should be visible now.
    virtual bool isShow() = 0;
};
