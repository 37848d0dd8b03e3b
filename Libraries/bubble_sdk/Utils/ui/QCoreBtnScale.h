#pragma once

#include "bubble_sdk/Utils/ui/QCoreButton.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// A scene that is a button as a whole: it shrinks a little while pressed, and takes one click until it is reset. The
/// calls below do nothing before its scene has loaded.
class QCoreBtnScale : public QCoreLayer {
public:
    void onNodeLoaded(engine::Node* node, sandove::NodeLoader* loader) override;

    virtual void resetButton();
    virtual void setClickCallBack(const ClickCallback& callback);
    void setEnabled(bool enabled);
    QCoreButton* getQCoreButton() const { return _button; }

private:
    QCoreButton* _button = nullptr;
};
