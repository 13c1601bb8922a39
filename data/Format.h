// The collection format's limits and record shapes, each written once: the
// reader's checks and layout, the data builder and the importer read them
// here.
#pragma once

namespace divan {

// The forms of poems, numbered 1 to 5.
inline constexpr int kForms = 5;
// A poem of more lines is drawn by pages.
inline constexpr int kSinglePageLines = 39;
// W, the widest line in cells that stands beside its pair on the poem page;
// a wider line takes the stacked layout.
inline constexpr int kWidestLine = 36;

// The sample collection's records.
inline constexpr int kPoemCount = 578;                     // GHCODE.DAT records
inline constexpr int kLineRecordLength = kWidestLine + 1;  // VERSE.DAT: W + 1
inline constexpr int kIndexRecordLength = 13;              // GHCODE.DAT
inline constexpr int kMeterRecordLength = 1535;            // AROOZ.DAT
inline constexpr int kTableRecordLength = 76;              // MTD.DAT
inline constexpr int kTableRecordCount = 139;              // MTD.DAT
// A poem starts at this VERSE.DAT record at the latest and has at most
// kSampleMostLines lines (a 3-digit field).
inline constexpr int kMaxFirstRecord = 32767;
inline constexpr int kSampleMostLines = 999;

// The limits of a described collection.
inline constexpr int kDescribedLineBytes = 72;
inline constexpr int kDescribedPoemLines = 998;
inline constexpr int kDescribedRecords = 9999999;  // VERSE.DAT, a 7-digit field
inline constexpr int kDescribedFormPoems = 99999;
// Meter rows, the unknown meter included: the markers 65 .. 64 + K + 1 stay
// below 128.
inline constexpr int kDescribedMeters = 62;

}  // namespace divan
