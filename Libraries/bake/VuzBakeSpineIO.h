#pragma once

// Converts between baked models and the records of a bake data file, and writes whole bake data files. The converter
// keeps no state: each step is a field-by-field copy with fixed narrowing of numbers on reading.

#include <functional>
#include <string>
#include <unordered_map>

namespace VuzSpineBakeProto {
class VuzAnimationBakeModel;
class VuzSlotBakeModel;
}  // namespace VuzSpineBakeProto

namespace bake {
class VuzAnimationBakeModel;
class VuzSlotBakeModel;
}  // namespace bake

namespace spine {

class VuzBakeSpineIO {
public:
    /// A slot record with a key outside 0 to this is not taken: the slot table is sized by the largest key.
    static constexpr int kMaxSlotIndex = 4095;

    static VuzBakeSpineIO* getInstance();

    /// Writes one bake data file of all models, replacing the file whole. False, and the old file stays, when there
    /// is nothing to write, a model is null or the file cannot be written.
    bool write(const std::string& path, const std::unordered_map<std::string, bake::VuzAnimationBakeModel*>& models);

    void readAnimationBakeModel(const VuzSpineBakeProto::VuzAnimationBakeModel& record,
                                bake::VuzAnimationBakeModel* model, const std::string& directory);

    void _writeAnimationBakeModel(const bake::VuzAnimationBakeModel* model,
                                  VuzSpineBakeProto::VuzAnimationBakeModel& record);
    void _writeSlotBakeModel(const bake::VuzSlotBakeModel* model, VuzSpineBakeProto::VuzSlotBakeModel& record);
    void _readAnimationBakeModel(const VuzSpineBakeProto::VuzAnimationBakeModel& record,
                                 bake::VuzAnimationBakeModel* model, const std::string& directory);
    void _readSlotBakeModel(const VuzSpineBakeProto::VuzSlotBakeModel& record, bake::VuzSlotBakeModel* slot,
                            const std::string& directory, const std::function<void()>& onSlotRead);
};

}  // namespace spine
