/*
 * Follows pictures from file to screen. The first tests decode and save images and compare the
 * shape read from a header with the decoded one. The texture cache is then tested for substitutes,
 * asynchronous loading, removal and the moment a texture gives up its memory. Many of these tests
 * change a file after it was read, so that the colour on the screen tells where the pixels came
 * from. The last tests look up sprite frames by name, alias and atlas. Pictures are written as
 * rows of colour letters, with a slash between rows.
 */
#include <gmock/gmock.h>
#include <zlib.h>

#include "Pictures.h"
#include "base/Files.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/MissingAssets.h"
#include "engine/core/Plist.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/Time.h"

namespace engine::pictures {
namespace {

using ::testing::ElementsAre;

TextureCache& textures() {
    return *TextureCache::getInstance();
}

SpriteFrameCache& frames() {
    return *SpriteFrameCache::getInstance();
}

/// Writes "sheets/NAME.plist" with its picture. Every frame has the alias "also-" and its name.
std::string writeSheet(const std::string& name, const std::vector<std::string>& frameNames, bool tagged = true) {
    const std::string file = "sheets/" + name + ".plist";
    ValueMap entries;
    for (const std::string& frame : frameNames) {
        // Rotated, the 2 by 4 frame takes up 4 by 2 pixels from x = 1, which just fits the sheet's
        // 5 by 2 picture.
        entries[frame] = ValueMap{
            {"textureRect", "{{1,0},{2,4}}"}, {"textureRotated", true}, {"spriteOffset", "{1,-1}"},
            {"spriteSourceSize", "{8,6}"},    {"scaleRatio", 2.0f},     {"aliases", ValueVector{"also-" + frame}}};
    }
    ValueMap metadata{{"format", 3}, {"textureFileName", name + ".png"}};
    // Without this entry the file does not say which atlas its frames belong to.
    if (tagged) metadata["plist"] = file;
    support::writeAsset(file, plist::write(ValueMap{{"frames", entries}, {"metadata", metadata}}));
    writeAsset("sheets/" + name + ".png", "rgbyw/rgbyw");
    return file;
}

// "none" keeps a missing frame apart from one whose sheet has no tag.
std::string tagOf(const SpriteFrame* frame) {
    return frame ? frame->getPlist() : "none";
}

TEST(Image, SavesStraightAndLoadsPremultipliedAndRefusesEveryTruncation) {
    const Image original(2, 1, PixelFormat::RGBA8888, {100, 50, 0, 128, 1, 2, 3, 255});
    for (const char* name : {"a.png", "a.webp"}) {
        const std::string path = support::scratchFolder() / name;
        ASSERT_TRUE(original.saveToFile(path));
        // Saving divides by alpha and loading multiplies again: 100 at alpha 128 is stored as
        // about 199 and comes back as 100.
        EXPECT_TRUE(std::ranges::equal(Image::load(path)->getData(), original.getData())) << name;

        // The last argument marks the pixels as straight, so 200 goes into the file unchanged and
        // loads as 200 * 51 / 255 = 40.
        ASSERT_TRUE(Image(1, 1, PixelFormat::RGBA8888, {200, 100, 0, 51}, false).saveToFile(path));
        EXPECT_EQ(Image::load(path)->getData()[0], 40) << name;

        const std::string text = *base::readFile(path);
        // Starts with no bytes at all. A PNG's header chunk ends at byte 33, so none of these
        // pieces has a whole one.
        for (size_t length = 0; length < 30; ++length) {
            EXPECT_FALSE(Image::decode(std::vector<uint8_t>(text.begin(), text.begin() + length)));
        }
    }
    const support::LogCapture log;
    EXPECT_FALSE(original.saveToFile(support::scratchFolder() / "no/such/folder.png"));
}

TEST(Image, WebpIsLosslessUnlessAQualityIsGiven) {
    std::vector<uint8_t> pixels(16 * 16 * 4);
    // Every fourth byte is alpha and stays opaque, so premultiplying leaves the colours alone.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 4 == 3 ? 255 : uint8_t(i * 7);
    const Image original(16, 16, PixelFormat::RGBA8888, pixels);
    const struct {
        std::optional<float> quality;
        // "VP8L" holds lossless data and "VP8 ", with its space, lossy data. Even a quality of 100
        // is lossy.
        const char* chunk;  // what the file's first image chunk is called
    } cases[] = {{std::nullopt, "VP8L"}, {100.f, "VP8 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunk);
        const std::string path = support::scratchFolder() / "q.webp";
        ASSERT_TRUE(original.saveToFile(path, c.quality));
        const std::string bytes = *base::readFile(path);
        EXPECT_NE(bytes.find(c.chunk), std::string::npos);
        const auto back = Image::load(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->getWidth(), 16);
    }
}

TEST(Image, RefusesACutOrCorruptedPngWithoutTheCodecSpeaking) {
    const std::string text =
        *base::readFile(support::sourceFolder() / "Tests/Platform/engine/render/pictures/orange.png");
    ::testing::internal::CaptureStderr();
    // Begins after the 8 bytes of the PNG signature and takes each position twice, once as the end
    // of the file and once as a single flipped bit.
    for (size_t at = 8; at < text.size(); ++at) {
        // A fresh copy each time, so that flipped bits do not add up.
        std::vector<uint8_t> bytes(text.begin(), text.end());
        EXPECT_FALSE(Image::decode(std::span(bytes).first(at))) << at;
        bytes[at] ^= 0x10;
        EXPECT_FALSE(Image::decode(bytes)) << at;
    }
    // A codec that printed its own errors would show up here.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(Image, DecodesJpegAndPngWithoutAlphaAsRgbAndKeepsPaletteTransparency) {
    const auto load = [](const char* name) {
        return Image::load(support::sourceFolder() / "Tests/Platform/engine/render/pictures" / name).value();
    };
    for (const char* name : {"orange.jpg", "orange.png"}) {
        const Image picture = load(name);
        ASSERT_EQ(picture.getPixelFormat(), PixelFormat::RGB888);
        const auto last = picture.getPixel(2, 1);
        // JPEG does not keep colours exactly, hence the tolerance of 3.
        EXPECT_TRUE(support::looksLike({last[0], last[1], last[2]}, {250, 128, 10}, 3)) << name;
    }
    // The dot is a transparent pixel, which must survive the conversion from palette to colours.
    EXPECT_EQ(describe(load("palette.png"), 2, 1), "r.");
}

// Most files are read by libpng straight into the picture, and the others through SDL_image; both give the same pixels.
TEST(Image, DecodesAPngTheSameWhicheverWayItIsRead) {
    // Opaque, half transparent and fully transparent pixels, the cases in which premultiplying
    // could differ between the two ways.
    const Image original(3, 1, PixelFormat::RGBA8888, {200, 100, 0, 255, 100, 50, 0, 128, 9, 9, 9, 0}, false);
    const std::string path = support::scratchFolder() / "plain.png";
    ASSERT_TRUE(original.saveToFile(path));
    const std::string plain = *base::readFile(path);
    // A private chunk after the header, which libpng's plain path does not take.
    std::string chunk = std::string("\0\0\0\1prVt", 8) + "x";
    // The checksum of a PNG chunk covers its type and data but not the four bytes of its length.
    const uint32_t sum = crc32_z(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), chunk.size() - 4);
    // Highest byte first, as PNG stores its numbers.
    for (int shift : {24, 16, 8, 0}) chunk += static_cast<char>(sum >> shift & 0xFF);
    // The signature has 8 bytes and the header chunk 25, so byte 33 is the first place where
    // another chunk may stand.
    const std::string other = plain.substr(0, 33) + chunk + plain.substr(33);

    const auto decode = [](const std::string& bytes) {
        return Image::decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())).value();
    };
    const Image first = decode(plain), second = decode(other);
    EXPECT_EQ(first.getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(second.getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_TRUE(std::ranges::equal(first.getData(), second.getData()));
    EXPECT_EQ(first.getData()[4], 50);  // Premultiplied.
}

// Textures of files take their size and format from the header, and decode when first drawn.
TEST(Image, TheHeaderTellsTheShapeThatDecodingGives) {
    const auto folder = support::sourceFolder() / "Tests/Platform/engine/render/pictures";
    for (const char* name : {"orange.jpg", "orange.png", "palette.png", "grey.png", "grey-alpha.png", "keyed.png"}) {
        const auto bytes = base::readFile(folder / name).value();
        const std::span data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const Image decoded = Image::decode(data).value();
        // A texture is set up from this shape before its pixels are decoded, so a difference in
        // size or format would show up only when it is drawn.
        EXPECT_EQ(Image::decodeShape(data),
                  Image::Shape(decoded.getWidth(), decoded.getHeight(), decoded.getPixelFormat()))
            << name;
    }
    writeAsset("lossless.webp", "r./rr");
    EXPECT_EQ(Image::loadShape("lossless.webp"), Image::Shape(2, 2, PixelFormat::RGBA8888));
    EXPECT_EQ(Image::loadShape("missing.png"), std::nullopt);

    // Sixty bytes include the whole header, and still no shape may be given for a file that cannot
    // be decoded.
    support::writeAsset("cut.png", base::readFile(folder / "orange.png").value().substr(0, 60));
    // The header of a WebP picture comes whole, with its size, before the cut.
    const std::string webp = base::readFile(support::scratchFolder() / "lossless.webp").value();
    support::writeAsset("cut.webp", webp.substr(0, webp.size() - 1));
    const support::LogCapture log;
    EXPECT_EQ(Image::loadShape("cut.png"), std::nullopt);
    EXPECT_EQ(Image::loadShape("cut.webp"), std::nullopt);
    // One line for each damaged file, naming it; the missing file above adds none to either count.
    EXPECT_EQ(log.count("cut.png"), 1);
    EXPECT_EQ(log.count("cut.webp"), 1);
}

TEST(TextureCache, SubstitutesWebpThenThePlaceholder) {
    writeAsset("a.webp", "rr");
    writeAsset("empty.png", "w");
    support::writeAsset("damaged.png", "\x89PNG and then nonsense");
    const support::LogCapture log;
    // With the switches off, a.webp is not tried and the miss is not logged.
    EXPECT_EQ(textures().addImage("a.png"), nullptr);
    EXPECT_THAT(log.lines(), ::testing::IsEmpty());

    EngineConfig::setPictureReplaceWebp(true);
    EngineConfig::setDefaultEmptyPic("empty.png");
    EXPECT_THAT(textures().addImage("a.png")->getPath(), ::testing::EndsWith("/a.webp"));
    // A name without an extension finds the WebP file too, and gives the texture already cached
    // under the file's own name.
    EXPECT_EQ(textures().addImage("a"), textures().getTextureForKey("a.webp"));
    EXPECT_EQ(textures().addImage("b.png"), textures().addImage("empty.png"));
    // This name gets neither the placeholder nor an entry in the list of missing files below.
    EXPECT_EQ(textures().addImage("(null).tiff"), nullptr);
    EXPECT_THAT(MissingAssets::list(), ElementsAre("frame:b.png"));

    // The placeholder stands in for files that are missing, not for those that fail to decode.
    EXPECT_EQ(textures().addImage("damaged.png"), nullptr);
    EXPECT_EQ(log.count("damaged.png"), 1);
}

TEST(TextureCache, AnswersEveryAsynchronousRequestOnTheMainThread) {
    EngineConfig::setAddImageAsyncWith2Threads(true);
    // The placeholder is set to show that asynchronous requests do not use it: the missing file is
    // answered with null below.
    EngineConfig::setDefaultEmptyPic("a.png");
    writeAsset("a.png", "r");
    support::writeAsset("damaged.png", "nonsense");
    const support::LogCapture log;
    // Allows several answers under one name, since a.png is asked for more than once.
    std::multimap<std::string, Texture*> answers;
    const auto request = [&, mainThread = std::this_thread::get_id()](const char* name) {
        textures().addImageAsync(name, [&answers, mainThread, name](Texture* texture) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            answers.emplace(name, texture);
        });
    };
    for (const char* name : {"a.png", "a.png", "damaged.png", "missing.png"}) request(name);
    // One of the four has been answered inside its call; the other three need the wait below.
    EXPECT_EQ(answers.size(), 1u);
    ASSERT_TRUE(support::waitUntil([&] { return answers.size() == 4; }));
    request("a.png");
    // The texture is cached by now, so the answer comes before the call returns.
    EXPECT_EQ(answers.size(), 5u);
    for (const auto& [name, texture] : answers) {
        EXPECT_EQ(texture, name == "a.png" ? textures().addImage("a.png") : nullptr) << name;
    }
}

TEST(TextureCache, ReloadsInPlaceAndRemovesOnlyWhatIsUnused) {
    writeAsset("held.png", "r");
    // This reference is what makes the texture count as used; "loose" is held by the cache alone.
    const RefPtr<Texture> held = textures().addImage("held.png");
    textures().addImage(image("g"), "loose");
    writeAsset("held.png", "bbb");
    EXPECT_TRUE(textures().reloadTexture("held.png"));
    // Reloading changes the texture behind the existing pointer, so those who hold it see the new
    // width of 3.
    EXPECT_EQ(held->getPixelsWide(), 3);

    textures().removeTextureIfUnused("held.png");
    textures().removeUnusedTextures();
    EXPECT_EQ(textures().getTextureForKey("held.png"), held.get());
    EXPECT_EQ(textures().getTextureForKey("loose"), nullptr);
    // Removal by key does not ask whether the texture is in use. The reference above keeps the
    // object itself alive.
    textures().removeTextureForKey("held.png");
    EXPECT_EQ(textures().getTextureCount(), 0u);
}

using TextureUpdates = SmallStage;

TEST_F(TextureUpdates, ShowBeforeAndAfterTheUpload) {
    Texture* picture = stage.add(sprite("rrr", kSize))->getTexture();
    // Nothing has been drawn yet, so this change is made before the texture's first upload.
    picture->updateRegion(image("g"), 1, 0);
    EXPECT_EQ(screen(3, 1), "rgr");
    // Reading the screen above drew the texture, so this change goes to one already on the GPU.
    picture->updateRegion(image("b"), 2, 0);
    EXPECT_EQ(screen(3, 1), "rgb");
}

TEST_F(TextureUpdates, OfAFileNotDrawnYetKeepTheRestOfTheFile) {
    writeAsset("file.png", "rrr/rrr");
    Texture* picture = TextureCache::getInstance()->addImage("file.png");
    // Known from the file's header, before any pixel is decoded.
    ASSERT_EQ(picture->getContentSize(), Size(3, 2));
    // Without filtering, each pixel becomes a sharp block when it is scaled up to the stage, and
    // can be read back as one letter.
    picture->setTexParameters({.minFilter = GL_NEAREST, .magFilter = GL_NEAREST});
    // The file's pixels are not decoded yet. They have to be there before the change is applied,
    // or the rest of the picture would be lost.
    picture->updateRegion(image("g"), 1, 0);
    Sprite* shown = stage.add(Sprite::createWithTexture(picture));
    shown->setAnchorPoint(Vec2(0, 0));
    shown->setScale(kSize.width / 3, kSize.height / 2);
    EXPECT_EQ(screen(3, 2), "rgr/rrr");
}

TEST_F(TextureUpdates, OfAFileLeftUndrawnGoBackToTheGpuFromTheFile) {
    writeAsset("file.png", "rg/by");
    Texture* picture = TextureCache::getInstance()->addImage("file.png");
    picture->setTexParameters({.minFilter = GL_NEAREST, .magFilter = GL_NEAREST});
    Sprite* shown = stage.add(Sprite::createWithTexture(picture));
    shown->setAnchorPoint(Vec2(0, 0));
    shown->setScale(kSize.width / 2, kSize.height / 2);
    EXPECT_EQ(screen(2, 2), "rg/by");
    // The GPU name is kept to ask later whether this very texture was deleted.
    const GLuint uploaded = picture->getName();

    shown->setVisible(false);
    // Ten seconds at 60 frames a second, passed without drawing.
    for (int frame = 0; frame < 10 * 60; ++frame) TextureCache::getInstance()->endFrame();
    EXPECT_FALSE(glIsTexture(uploaded));
    shown->setVisible(true);
    // Drawing it again has to load the file once more, which works because the file still holds
    // the same pixels.
    EXPECT_EQ(screen(2, 2), "rg/by");
}

TEST_F(TextureUpdates, OfAFileThatWasDrawnOnOutlastAnIdleWhile) {
    writeAsset("file.png", "rrr");
    Texture* picture = TextureCache::getInstance()->addImage("file.png");
    picture->setTexParameters({.minFilter = GL_NEAREST, .magFilter = GL_NEAREST});
    Sprite* shown = stage.add(Sprite::createWithTexture(picture));
    shown->setAnchorPoint(Vec2(0, 0));
    shown->setScale(kSize.width / 3, kSize.height);
    EXPECT_EQ(screen(3, 1), "rrr");
    // From here on the texture differs from its file. Giving it back and loading the file again
    // would lose the green pixel.
    picture->updateRegion(image("g"), 1, 0);

    shown->setVisible(false);
    for (int frame = 0; frame < 10 * 60; ++frame) TextureCache::getInstance()->endFrame();
    shown->setVisible(true);
    EXPECT_EQ(screen(3, 1), "rgr");
}

/// A picture of the file "file.png", drawn over the whole stage.
class FilePictures : public SmallStage {
protected:
    // Stretches the picture over the whole stage with sharp pixels. A picture shown later covers
    // those shown before.
    Sprite* show(Texture* picture) {
        picture->setTexParameters({.minFilter = GL_NEAREST, .magFilter = GL_NEAREST});
        Sprite* shown = stage.add(Sprite::createWithTexture(picture));
        shown->setAnchorPoint(Vec2(0, 0));
        shown->setScale(kSize.width / picture->getPixelsWide(), kSize.height / picture->getPixelsHigh());
        return shown;
    }

    // Loads through the asynchronous path and waits, without drawing the texture. A failed load
    // answers null, which looks like no answer, so it too gives null after the full wait.
    static Texture* readAhead(const std::string& name) {
        Texture* answer = nullptr;
        textures().addImageAsync(name, [&answer](Texture* texture) { answer = texture; });
        return support::waitUntil([&answer] { return answer != nullptr; }) ? answer : nullptr;
    }

    // Lets frames pass for the cache alone; nothing is drawn, so no texture counts as used.
    static void endFrames(int count) {
        for (int frame = 0; frame < count; ++frame) textures().endFrame();
    }
};

TEST_F(FilePictures, ReadAheadKeepTheirPixelsForAWhileAndThenComeFromTheFile) {
    const struct {
        int idleFrames;
        const char* drawn;
    } cases[] = {
        {60, "rg/by"},       // the pixels read ahead
        {10 * 60, "bb/bb"},  // the file as it is now
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idleFrames);
        writeAsset("file.png", "rg/by");
        Texture* picture = readAhead("file.png");
        ASSERT_NE(picture, nullptr);
        // Changed after the read, so that the old colours prove the kept pixels and blue proves a
        // fresh read.
        writeAsset("file.png", "bb/bb");
        endFrames(c.idleFrames);
        Sprite* shown = show(picture);
        EXPECT_EQ(screen(2, 2), c.drawn);
        shown->removeFromParent();
        // Otherwise the next case would get this texture from the cache and not read the file
        // again.
        textures().removeTextureForKey("file.png");
    }
}

TEST_F(FilePictures, OfTheScreenThatLeftAreGivenBackSoonAfterTheChange) {
    writeAsset("left.png", "r");
    writeAsset("kept.png", "g");
    writeAsset("ahead.png", "b");
    Texture* ahead = readAhead("ahead.png");
    ASSERT_NE(ahead, nullptr);
    // White will show that the blue pixels read ahead were dropped.
    writeAsset("ahead.png", "w");
    Sprite* left = show(textures().addImage("left.png"));
    Sprite* kept = show(textures().addImage("kept.png"));
    // "kept" was added last and covers "left", though both are drawn.
    EXPECT_EQ(screen(1, 1), "g");
    const GLuint leftName = left->getTexture()->getName(), keptName = kept->getTexture()->getName();

    // Hidden, it is no longer drawn, as with the pictures of a screen that has gone.
    left->setVisible(false);
    textures().screenChanged();
    // Each look at the screen passes one frame. After 19 the texture is still there; the
    // twentieth, below, is the one that frees it.
    for (int frame = 0; frame < 19; ++frame) EXPECT_EQ(screen(1, 1), "g");
    EXPECT_TRUE(glIsTexture(leftName));
    EXPECT_EQ(screen(1, 1), "g");
    EXPECT_FALSE(glIsTexture(leftName));
    // A picture still being drawn is not given back.
    EXPECT_TRUE(glIsTexture(keptName));

    left->setVisible(true);
    kept->removeFromParent();
    // "left" comes back from its file once the picture covering it is gone.
    EXPECT_EQ(screen(1, 1), "r");
    left->removeFromParent();
    show(ahead);
    // It was never drawn, yet its pixels went after the change of screen as well, so the file as
    // it is now appears.
    EXPECT_EQ(screen(1, 1), "w");
}

// A screen that comes shows several pictures for the first time in one frame, which decodes them side by side.
TEST_F(FilePictures, ReadAheadAndFirstShownTogetherEachDrawWhatWasReadForIt) {
    // Different shapes and colours, so that pixels handed to the wrong picture would be noticed.
    // The letters are also the file names, which puts the second one in a folder "gg".
    const char* rows[] = {"r", "gg/gg", "b", "yyy"};
    std::vector<Texture*> pictures;
    for (const char* picture : rows) {
        const std::string name = std::string(picture) + ".png";
        writeAsset(name, picture);
        pictures.push_back(readAhead(name));
        ASSERT_NE(pictures.back(), nullptr);
        // A picture read again from its file would be white.
        writeAsset(name, "w");
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        Sprite* shown = show(pictures[i]);
        // Replaces the full-stage scale: each picture gets a quarter of the width, next to the one
        // before.
        shown->setScale(kSize.width / 4 / pictures[i]->getPixelsWide(), kSize.height / pictures[i]->getPixelsHigh());
        shown->setPositionX(kSize.width / 4 * i);
    }
    EXPECT_EQ(screen(4, 1), "rgby");
    for (Texture* picture : pictures) EXPECT_FALSE(picture->waitsForFile());
}

TEST(SpriteFrameCache, ReadsASheetOnceAndReportsMisses) {
    const std::string sheet = writeSheet("one", {"a.png"});
    ASSERT_TRUE(frames().addSpriteFramesWithFile(sheet));
    // An alias leads to the frame under its real name.
    const SpriteFrame* frame = frames().getSpriteFrameByName("also-a.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getName(), "a.png");
    EXPECT_EQ(frame->getRect(), Rect(1, 0, 2, 4));
    EXPECT_EQ(frame->getOffset(), Vec2(1, -1));
    // The source size of 8 by 6 divided by the scale ratio of 2. The rectangle and the offset are
    // not divided.
    EXPECT_EQ(frame->getContentSize(), Size(4, 3));
    EXPECT_TRUE(frame->isRotated());

    // Read a second time, its frames would be indexed as doubles, and the look-up below would give none.
    frames().addSpriteFramesWithFile(sheet);
    frames().addSpriteFrame(SpriteFrame::createWithTexture(texture("r")), "loose.png");
    // A frame added by itself is found even when the look-up names a sheet.
    EXPECT_NE(frames().getSpriteFrameByName("loose.png", {sheet}), nullptr);

    frames().removeSpriteFrameByName("a.png");
    EXPECT_EQ(frames().getSpriteFrameByName("a.png"), nullptr);
    // This look-up is the quiet one: its miss is not in the list below, whereas the miss of a.png
    // is.
    EXPECT_EQ(frames().findSpriteFrame("quiet.png"), nullptr);
    EXPECT_THAT(MissingAssets::list(), ElementsAre("frame:a.png"));
    frames().addSpriteFramesWithFile(sheet);
    // With one of its frames removed, the sheet is read again and not skipped as already loaded.
    EXPECT_NE(frames().findSpriteFrame("a.png"), nullptr);
    EXPECT_FALSE(frames().addSpriteFramesWithFile("missing.plist"));
}

TEST(SpriteFrameCache, KeepsSameNamedFramesApartByAtlas) {
    const std::string first = writeSheet("first", {"a.png", "b.png"});
    const std::string second = writeSheet("second", {"a.png", "c.png"});
    const std::string untagged = writeSheet("untagged", {"b.png"}, false);
    // The order matters: where several sheets could answer, the first one added does.
    for (const std::string& sheet : {first, second, untagged}) frames().addSpriteFramesWithFile(sheet);

    // A given atlas decides between frames of the same name. A known atlas without the frame gives
    // nothing, as for b.png in the second sheet, while an unknown one is ignored and the first
    // sheet answers.
    const struct {
        std::string name;
        SpriteFrameCache::NameSet atlases;
        std::string expected;
    } cases[] = {
        {"a.png", {}, first},        {"a.png", {second}, second},       {"also-a.png", {second}, second},
        {"c.png", {second}, second}, {"b.png", {second}, "none"},       {"a.png", {"unknown"}, first},
        {"b.png", {""}, ""},         {"a.png", {first, second}, first},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tagOf(frames().getSpriteFrameByName(c.name, c.atlases)), c.expected) << c.name;

    frames().removeSpriteFramesFromFile(second, true);
    // With true, only the second sheet's own frames go, and its name no longer limits the look-up.
    EXPECT_EQ(tagOf(frames().getSpriteFrameByName("a.png", {second})), first);
    EXPECT_EQ(frames().findSpriteFrame("c.png"), nullptr);
    // With false, the names listed in the file go whichever sheet they came from, so the first
    // sheet's a.png is removed too.
    frames().removeSpriteFramesFromFile(second, false);
    EXPECT_EQ(frames().findSpriteFrame("a.png"), nullptr);
    frames().removeSpriteFramesFromVec({"b.png"}, "other");
    // Gone from both sheets that had it, although neither is called "other".
    EXPECT_EQ(frames().findSpriteFrame("b.png"), nullptr);
}

TEST(SpriteFrameCache, LoadsALonePictureAsAFrameOnlyWhenSwitchedOn) {
    writeAsset("lone.png", "rg");
    Sprite* shown = Sprite::create();
    shown->setSpriteFrame("lone.png");
    // With the switch off, a picture file of that name is not enough and the sprite stays empty.
    EXPECT_EQ(shown->getTexture(), nullptr);
    EngineConfig::setAutoAddSingleImage2Cache(true);
    shown->setSpriteFrame("lone.png");
    EXPECT_EQ(shown->getContentSize(), Size(2, 1));
    // The new frame is stored in the cache, so later look-ups give the same object.
    EXPECT_EQ(shown->getSpriteFrame(), frames().findSpriteFrame("lone.png"));
}

}  // namespace
}  // namespace engine::pictures
