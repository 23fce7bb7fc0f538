#pragma once

class SourcePage;
class ScriptedPrompts;

struct PageScan {
    double seconds = 0;
    double longestStallMs = 0;
    int rows = 0;
    bool succeeded = false;
};

// One press of Process File on a page whose workbook is chosen, measured
// until the page has shown its final message; also the longest time the
// page's event loop went without a turn meanwhile.
PageScan ScanThroughPage(SourcePage &page, ScriptedPrompts &prompts);
