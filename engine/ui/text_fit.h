#pragma once

namespace sc {

class Text;

namespace TextFit {
// Makes the label's font smaller, 2 units at a time down to `minFontSize`, until its text fits
// its rectangle without breaking a word inside itself (CJK text may break between any two of
// its characters).
void ShrinkToFit(Text& label, float minFontSize);
}  // namespace TextFit

}  // namespace sc
