#pragma once

#include <optional>
#include <string>

#include "engine/widgets/Control.h"

namespace engine {

class SpriteFrame;
class StatePicture;

/// The base of the form controls (check box, slider, edit box): anchored at its centre, built from pictures named by
/// scene files.
class Widget : public Control {
public:
    /// Where a picture's name is looked up. Scene files store these by number.
    enum class TextureResType { LocalFile, SpriteFrame };

    bool init() override;
    void onEnter() override;
    void setContentSize(const Size& size) override;

    /// A widget that is not bright shows its disabled pictures, whether or not it is enabled.
    void setBright(bool bright);
    /// While on, as it is at first, the widget takes the size of its main picture.
    void ignoreContentAdaptWithSize(bool usePictureSize) { _usesPictureSize = usePictureSize; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    /// Null for an empty or unknown name.
    static SpriteFrame* findFrame(const std::string& name, TextureResType type);
    void loadPicture(StatePicture& picture, State state, const std::string& name, TextureResType type);
    /// The state whose pictures are to be shown.
    State getLook() const;
    void adoptPictureSize(const SpriteFrame* frame);

private:
    std::optional<Size> _pictureSize;
    bool _bright = true;
    bool _usesPictureSize = true;
    int _touchId = 0;
};

}  // namespace engine
