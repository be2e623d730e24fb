// Feeds arbitrary bytes to the readers of the scenario's data files: the
// chapter file as JSON and as an envelope, every accessor that indexes into
// what a chapter holds, and the record of each investigation mode. None may
// crash or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "scenario/ChapterFile.h"
#include "scenario/DataFile.h"
#include "scenario/ModeData.h"
#include "scenario/ScenarioData.h"
#include "scenario/modes/DataModeCharaSelect.h"
#include "scenario/modes/DataModeEvidence.h"
#include "scenario/modes/DataModeFindFriend.h"
#include "scenario/modes/DataModeSearchRoom.h"
#include "scenario/modes/DataModeSelect.h"
#include "scenario/modes/DataModeTalkTime.h"

namespace {

void walkChapter(const ScenarioData& data) {
    (void)data.LabelTable();
    // The two calls below ask for the indexes just outside either end: with three blocks, 3 and
    // -1. Their results are dropped, while the loop dereferences its blocks unchecked and so stays
    // within 0 to count - 1.
    const int count = data.BlockCount();
    (void)data.Block(count);
    (void)data.Block(-1);
    // One set of names serves the whole walk, so what an earlier block set can still be there when
    // a later block looks up its mode.
    ModeDataNames names;
    for (int i = 0; i < count; ++i) {
        const GameScenarioBlock* block = data.Block(i);
        for (int ending = -1; ending < 4; ++ending) (void)block->LPselectLabelAt(ending);
        for (const auto* effect : {&block->RainEffect, &block->DropEffect, &block->SmokeEffect, &block->FireEffect,
                                   &block->SparkEffect})
            if (*effect) (void)GameScenarioBlock::ParticleTexts(**effect);
        // Copied before the lookup below, so that a block giving both names and a mode is looked
        // up with its own names in place.
        if (block->SetModeDataNames) names.CopyPresentFrom(*block->SetModeDataNames);
        if (block->GameMode) {
            // A mode name that ModeByName doesn't know gives no value, and the lookup is skipped.
            if (const auto mode = ModeDataNames::ModeByName(*block->GameMode)) (void)names.LoaderName(*mode);
        }
    }
}

template <class T>
void readMode(const DataFileRead& read) {
    (void)ModeDataFromRead<T>(read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static's initializer runs on the first input only: the comma expression turns the log
    // off, then yields true.
    static const bool quiet = (eng::log::setEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const ChapterLoad chapter = ChapterFile::Decode(text);
    if (chapter.ok()) walkChapter(*chapter.value);
    const ChapterLoad sealed = ChapterFile::Open(text);
    if (sealed.ok()) walkChapter(*sealed.value);

    // Parsed once; the six mode records below are all read from this same result, whichever mode
    // the text was meant for.
    const DataFileRead read = DataFile::Parse(text);
    readMode<DataModeSelect>(read);
    readMode<DataModeCharaSelect>(read);
    readMode<DataModeEvidence>(read);
    readMode<DataModeTalkTime>(read);
    readMode<DataModeFindFriend>(read);
    readMode<DataModeSearchRoom>(read);
    if (const auto select = ModeDataFromRead<DataModeSelect>(read); select.value) {
        // The bound is inclusive on purpose: with two items i runs 0, 1, 2, and the last is one
        // past the end. An empty list still gets one call, with 0.
        for (size_t i = 0; i <= select.value->items.size(); ++i) (void)select.value->PenaltyScore(i);
    }
    return 0;
}
