/*
 * Copies baked animation models field by field into protobuf records and back, and saves sets of
 * models as one file. Saving starts in write, which builds a record for each model through
 * _writeAnimationBakeModel, which in turn calls _writeSlotBakeModel for the slots, and then hands
 * all the records to bake::composeFile. Loading works on one record at a time:
 * readAnimationBakeModel fills a model that the caller supplies and creates its slot models on the
 * way. The two directions mirror each other by hand, so a field added to one side must be added to
 * the other to survive a round trip.
 */
#include "VuzBakeSpineIO.h"

#include <cmath>
#include <map>

#include "bake/BakeDataFile.h"
#include "bake/VuzAnimationBakeModel.h"
#include "bake/VuzSpineBakeProto.pb.h"
#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Texture.h"

namespace spine {
namespace {

// The float truncated toward zero to 32 bits, of which the low 16 remain; what 32 bits cannot hold reads as 0.
std::int16_t narrowPosition(float value) {
    // The test must come before the cast, because converting a float that the integer type cannot
    // hold is undefined. As a float the lower bound rounds to -2147483648, so that value is
    // refused too; its low 16 bits are 0, so the result is the same either way.
    if (!std::isfinite(value) || value <= -2147483649.f || value >= 2147483648.f) return 0;
    // Values beyond the 16-bit range wrap instead of being clamped: 40000.7 truncates to 40000 and
    // comes out as -25536, while -3.9 simply becomes -3.
    return std::int16_t(std::uint16_t(std::uint32_t(std::int32_t(value)) & 0xffffu));
}

void setVec2(VuzSpineBakeProto::Vec2* out, engine::Vec2 p) {
    out->set_x(p.x);
    out->set_y(p.y);
}

// Keeps what follows the last forward slash, so "a/b/c.png" gives "c.png"; a path without one is
// returned whole. A backslash does not count as a separator.
std::string fileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The single instance is created on the first call and lives until the program ends; callers must
// not delete it.
VuzBakeSpineIO* VuzBakeSpineIO::getInstance() {
    static VuzBakeSpineIO instance;
    return &instance;
}

bool VuzBakeSpineIO::write(const std::string& path,
                           const std::unordered_map<std::string, bake::VuzAnimationBakeModel*>& models) {
    if (models.empty()) return false;
    // An ordered map, so the records are held sorted by animation name and do not depend on the
    // hash order of the models passed in.
    std::map<std::string, VuzSpineBakeProto::VuzAnimationBakeModel> records;
    for (const auto& [name, model] : models) {
        // Up to here records exist only in memory, so one null model abandons the whole set before
        // the file on disk is touched.
        if (!model) {
            base::logError("bake file {}: the animation \"{}\" has no model; the file is not written", path, name);
            return false;
        }
        _writeAnimationBakeModel(model, records[name]);
    }
    // The file is replaced whole or not at all.
    if (!engine::FileUtils::getInstance()->writeStringToFile(bake::composeFile(records), path)) {
        base::logError("bake file {}: cannot be written", path);
        return false;
    }
    return true;
}

void VuzBakeSpineIO::_writeAnimationBakeModel(const bake::VuzAnimationBakeModel* model,
                                              VuzSpineBakeProto::VuzAnimationBakeModel& record) {
    record.set_filename(model->getFileName());
    record.set_animatename(model->getAimationName());
    for (const auto& [bone, points] : model->getBoneAttachs()) {
        auto& track = (*record.mutable_boneattachs())[bone];
        for (const auto& p : points) setVec2(track.add_points(), p);
    }
    // The map key and the slot's own index are stored as two separate values, and reading restores
    // both. Null slots get no record, so their keys are simply absent after loading.
    for (const auto& [index, slot] : model->getSlotArr()) {
        if (slot) _writeSlotBakeModel(slot, (*record.mutable_slotarr())[index]);
    }
    // Draw orders are nested one level deeper, in a list of lists, since a repeated protobuf field
    // cannot itself hold repeated fields. An empty order still gets its own entry, which keeps the
    // positions of those after it.
    auto* orders = record.mutable_draworderarr();
    for (const auto& order : model->getDrawOrderArr()) {
        auto* out = orders->add_draworders();
        for (int slot : order) out->add_draworder(slot);
    }
    for (const auto& entry : model->getDrawOrderArrIndex()) {
        auto* out = record.add_draworderarrindex();
        out->set_frame(entry.frame);
        out->set_index(entry.index);
    }
    for (const auto& event : model->getEventArr()) {
        auto* out = record.add_eventarr();
        out->set_frame(event.frame);
        for (const auto& name : event.eventNames) out->add_eventname(name);
    }
    record.set_totalbakeframe(model->getTotalBakeFrame());
    // The extents of the whole animation are written here, but _readAnimationBakeModel does not
    // copy them back; the extents of each slot are read back.
    record.set_maxxpos(model->getMaxXPos());
    record.set_maxypos(model->getMaxYPos());
    record.set_minxpos(model->getMinXPos());
    record.set_minypos(model->getMinYPos());
    setVec2(record.mutable_leftbottompos(), model->getLeftBottom());
    setVec2(record.mutable_righttoppos(), model->getRightTopPos());
    setVec2(record.mutable_leftbottomsubsizepos(), model->getLeftBottomSubSizePos());
    setVec2(record.mutable_righttopsubsizepos(), model->getRightTopSubSizePos());
    record.set_currentframerate(model->getCurrentFrameRate());
    record.set_lastdrawovertime(model->getLastDrawOverTime());
}

void VuzBakeSpineIO::_writeSlotBakeModel(const bake::VuzSlotBakeModel* model,
                                         VuzSpineBakeProto::VuzSlotBakeModel& record) {
    record.set_slotname(model->getSlotName());
    record.set_slottexname(model->getSlotTexName());
    record.set_slotindex(model->getSlotIndex());
    auto* positions = record.mutable_posarray();
    // One inner list per entry, empty ones included, so that list positions are kept. Whole
    // numbers in the 16-bit range are exact as floats, so narrowPosition returns them unchanged on
    // loading.
    for (const auto& list : model->getPosArray()) {
        auto* out = positions->add_bakeposarr();
        for (const auto& p : list) {
            auto* v = out->add_pos();
            v->set_x(float(p.x));
            v->set_y(float(p.y));
        }
    }
    for (const auto& blend : model->getBlendFuncArray()) {
        auto* out = record.add_blendfuncarr();
        out->set_src(blend.src);
        out->set_dst(blend.dst);
    }
    for (const auto& color : model->getColorArray()) {
        auto* out = record.add_colorarr();
        out->set_r(color.r);
        out->set_g(color.g);
        out->set_b(color.b);
    }
    for (auto alpha : model->getAlphaArray()) record.add_alphaarray(alpha);
    auto* uvs = record.mutable_uvarray();
    for (const auto& list : model->getUvArray()) {
        auto* out = uvs->add_texarr();
        for (const auto& uv : list) {
            auto* t = out->add_uv();
            t->set_u(uv.u);
            t->set_v(uv.v);
        }
    }
    auto* indices = record.mutable_indicesarray();
    for (const auto& list : model->getIndicesArray()) {
        auto* out = indices->add_indicesarr();
        for (auto i : list) out->add_indices(i);
    }
    for (auto change : model->getFrameChangeArr()) record.add_framechangearr(change);
    record.set_maxxpos(model->getMaxXPos());
    record.set_maxypos(model->getMaxYPos());
    record.set_minxpos(model->getMinXPos());
    record.set_minypos(model->getMinYPos());
    // Only the file name is stored, without its folder. A null texture still adds an entry, so the
    // later names keep their positions in the array.
    for (const auto* texture : model->getTextureArray()) {
        record.add_texfilenamearr(texture ? fileNameOf(texture->getPath()) : std::string());
    }
}

void VuzBakeSpineIO::readAnimationBakeModel(const VuzSpineBakeProto::VuzAnimationBakeModel& record,
                                            bake::VuzAnimationBakeModel* model, const std::string& directory) {
    _readAnimationBakeModel(record, model, directory);
}

void VuzBakeSpineIO::_readAnimationBakeModel(const VuzSpineBakeProto::VuzAnimationBakeModel& record,
                                             bake::VuzAnimationBakeModel* model, const std::string& directory) {
    model->setFileName(record.filename());
    model->setAimationName(record.animatename());
    // Bones, slots, orders and events are each gathered in a local container first and given to
    // the model in one setter call.
    std::map<std::string, std::vector<engine::Vec2>> bones;
    for (const auto& [bone, track] : record.boneattachs()) {
        auto& points = bones[bone];
        for (const auto& p : track.points()) points.push_back({p.x(), p.y()});
    }
    model->setBoneAttachs(bones);
    model->setTotalBakeFrame(record.totalbakeframe());
    std::map<int, bake::VuzSlotBakeModel*> slots;
    for (const auto& [key, slotRecord] : record.slotarr()) {
        // Key 4095 is still accepted and 4096 is skipped. Only that slot is dropped, with a
        // warning; the rest of the animation loads as usual.
        if (key < 0 || key > kMaxSlotIndex) {
            base::logWarning("bake animation \"{}\": slot key {} is out of range and is not drawn",
                             record.animatename(), key);
            continue;
        }
        auto* slot = new bake::VuzSlotBakeModel(slotRecord.slotname(), slotRecord.slotindex());
        // The empty callback means nothing runs between filling the slot and preparing its frames.
        _readSlotBakeModel(slotRecord, slot, directory, {});
        slots[key] = slot;
    }
    // The slots were made with new and are not deleted here; from this call on the model holds the
    // pointers.
    model->setSlotArr(slots);
    std::vector<std::vector<int>> orders;
    for (const auto& order : record.draworderarr().draworders()) {
        orders.emplace_back(order.draworder().begin(), order.draworder().end());
    }
    model->setDrawOrderArr(orders);
    std::vector<bake::DrawOrderMD> index;
    for (const auto& entry : record.draworderarrindex()) index.push_back({entry.frame(), entry.index()});
    model->setDrawOrderArrIndex(index);
    std::vector<bake::EventMD> events;
    for (const auto& event : record.eventarr()) {
        events.push_back({event.frame(), {event.eventname().begin(), event.eventname().end()}});
    }
    model->setEventArr(events);
    model->setCurrentFrameRate(record.currentframerate());
    model->setLastDrawOverTime(record.lastdrawovertime());
}

// Fills one slot from its record, in record order. The directory is not used. The callback is
// optional and runs at a fixed point near the end.
void VuzBakeSpineIO::_readSlotBakeModel(const VuzSpineBakeProto::VuzSlotBakeModel& record, bake::VuzSlotBakeModel* slot,
                                        const std::string& /*directory*/, const std::function<void()>& onSlotRead) {
    slot->setSlotName(record.slotname());
    slot->setSlotTexName(record.slottexname());
    slot->setSlotIndex(record.slotindex());
    for (const auto& list : record.posarray().bakeposarr()) {
        std::vector<bake::BAKE_POS_INT> positions;
        positions.reserve(std::size_t(list.pos_size()));
        // Positions are floats in the record but 16-bit integers in the model, so any fraction is
        // lost here.
        for (const auto& p : list.pos()) positions.push_back({narrowPosition(p.x()), narrowPosition(p.y())});
        slot->addPosArray(std::move(positions));
    }
    for (const auto& blend : record.blendfuncarr())
        slot->addBlendFuncToArray({GLenum(blend.src()), GLenum(blend.dst())});
    for (const auto& c : record.colorarr()) {
        // Each channel is cut to a byte without clamping, as are the alpha and frame change values
        // below.
        slot->addColorToArray({std::uint8_t(c.r()), std::uint8_t(c.g()), std::uint8_t(c.b())});
    }
    for (auto alpha : record.alphaarray()) slot->addAlphaToArray(std::uint8_t(alpha));
    for (const auto& list : record.uvarray().texarr()) {
        std::vector<bake::Tex2F> uvs;
        for (const auto& t : list.uv()) uvs.push_back({t.u(), t.v()});
        slot->addUvArray(std::move(uvs));
    }
    for (const auto& list : record.indicesarray().indicesarr()) {
        std::vector<std::uint16_t> indices;
        // Vertex indices are kept in 16 bits, so 65535 is the largest that survives; 65537 would
        // become 1.
        for (auto i : list.indices()) indices.push_back(std::uint16_t(i));
        slot->addIndicesArray(std::move(indices));
    }
    for (auto change : record.framechangearr()) slot->addFrameChangeToArr(std::uint8_t(change));
    slot->setMaxXPos(record.maxxpos());
    slot->setMaxYPos(record.maxypos());
    slot->setMinXPos(record.minxpos());
    slot->setMinYPos(record.minypos());
    // Every field is in place by now but the frame infos are not yet built, so a callback can
    // still adjust the slot before initBakeFrameInfos runs. Keep that call last.
    if (onSlotRead) onSlotRead();
    slot->initBakeFrameInfos();
}

}  // namespace spine
