#pragma once

#include <string_view>

#include <QLatin1StringView>

// The wizard's dialogs, each with ids of its own; the address-book box and
// the help menu keep theirs wherever they appear.
enum class Dialog { Source, Mapping, Export, AddressBook, About, HelpMenu };

// A control's object name, which the code and the tests find it by, and the
// numeric id the dialog's layout gives it.
struct ControlId {
    Dialog dialog;
    std::string_view name;
    int id;
};

inline constexpr ControlId kControlIds[] = {
    {Dialog::Source, "sourcePage", 102},
    {Dialog::Source, "sourcePath", 1009},
    {Dialog::Source, "encodingLabel", 1041},
    {Dialog::Source, "textEncoding", 1042},
    {Dialog::Source, "headerRowLabel", 1043},
    {Dialog::Source, "headerRow", 1044},
    {Dialog::Source, "browse", 1000},
    {Dialog::Source, "standardMode", 1017},
    {Dialog::Source, "advanceMode", 1018},
    {Dialog::Source, "columnCount", 1019},
    {Dialog::Source, "firstRowNames", 1020},
    {Dialog::Source, "processFile", 1021},
    {Dialog::Source, "preview", 1001},
    {Dialog::Source, "headerRowNote", 1031},
    {Dialog::Source, "useHeaderRow", 1032},
    {Dialog::Source, "sheetLabel", 1033},
    {Dialog::Source, "sheet", 1034},
    {Dialog::Source, "suggestedSheetNote", 1035},
    {Dialog::Source, "useSuggestedSheet", 1036},
    {Dialog::Source, "rowsNotReadNote", 1037},
    {Dialog::Source, "readAllRows", 1038},
    {Dialog::Source, "columnsNotReadNote", 1039},
    {Dialog::Source, "readAllColumns", 1040},
    {Dialog::Source, "recordsLabel", 1004},
    {Dialog::Source, "recordCount", 1008},
    {Dialog::Source, "progress", 1015},
    {Dialog::Source, "help", 1010},
    {Dialog::Source, "status", 1023},
    {Dialog::Source, "next", 1002},
    {Dialog::Source, "exit", 1},
    {Dialog::Source, "cancel", 2},

    {Dialog::Mapping, "mappingPage", 129},
    {Dialog::Mapping, "columns", 1003},
    {Dialog::Mapping, "fields", 1004},
    {Dialog::Mapping, "pairs", 1001},
    {Dialog::Mapping, "add", 1005},
    {Dialog::Mapping, "remove", 1006},
    {Dialog::Mapping, "matchByName", 1015},
    {Dialog::Mapping, "loadMapping", 1017},
    {Dialog::Mapping, "saveMapping", 1016},
    {Dialog::Mapping, "label", 1018},
    {Dialog::Mapping, "keepOtherColumns", 1019},
    {Dialog::Mapping, "columnSamples", 1020},
    {Dialog::Mapping, "help", 1010},
    {Dialog::Mapping, "back", 1002},
    {Dialog::Mapping, "next", 1000},
    {Dialog::Mapping, "exit", 1014},
    {Dialog::Mapping, "ok", 1},
    {Dialog::Mapping, "cancel", 2},

    {Dialog::Export, "exportPage", 130},
    {Dialog::Export, "saveBlank", 1016},
    {Dialog::Export, "singleFile", 1007},
    {Dialog::Export, "version21", 1011},
    {Dialog::Export, "version30", 1012},
    {Dialog::Export, "version40", 1013},
    {Dialog::Export, "outputFolder", 1008},
    {Dialog::Export, "phoneRegion", 1025},
    {Dialog::Export, "dateOrder", 1017},
    {Dialog::Export, "group", 1026},
    {Dialog::Export, "browseFolder", 1006},
    {Dialog::Export, "blankCount", 1009},
    {Dialog::Export, "processedCount", 1010},
    {Dialog::Export, "progress", 1015},
    {Dialog::Export, "help", 1014},
    {Dialog::Export, "home", 1024},
    {Dialog::Export, "back", 1000},
    {Dialog::Export, "convert", 1002},
    {Dialog::Export, "exit", 1005},
    {Dialog::Export, "writeFiles", 1030},
    {Dialog::Export, "cardPreview", 1031},
    {Dialog::Export, "ok", 1},
    {Dialog::Export, "cancel", 2},

    {Dialog::AddressBook, "sendToAddressBook", 1100},
    {Dialog::AddressBook, "server", 1101},
    {Dialog::AddressBook, "user", 1102},
    {Dialog::AddressBook, "password", 1103},
    {Dialog::AddressBook, "findAddressBooks", 1104},
    {Dialog::AddressBook, "addressBooks", 1105},
    {Dialog::AddressBook, "rememberAccount", 1106},
    {Dialog::AddressBook, "addressBookStatus", 1107},
    {Dialog::AddressBook, "uploadProgress", 1108},
    {Dialog::AddressBook, "updateCards", 1109},

    {Dialog::About, "title", 1027},
    {Dialog::About, "web", 1004},
    {Dialog::About, "support", 1010},
    {Dialog::About, "sales", 1011},
    {Dialog::About, "notice", 1026},
    {Dialog::About, "ok", 1},

    {Dialog::HelpMenu, "helpMenu", 144},
    {Dialog::HelpMenu, "showHelp", 32771},
    {Dialog::HelpMenu, "showHomepage", 32774},
    {Dialog::HelpMenu, "showAbout", 32775},
};

// The row of a control found by its object name, or nullptr.
constexpr const ControlId *FindControl(Dialog dialog, std::string_view name)
{
    for (const ControlId &control : kControlIds) {
        if (control.dialog == dialog && control.name == name)
            return &control;
    }
    return nullptr;
}

// The object name of a control of dialog. A name that is not in the table
// does not compile, so every name a page sets has its id here.
consteval QLatin1StringView ControlName(Dialog dialog, std::string_view name)
{
    const ControlId *control = FindControl(dialog, name);
    if (!control)
        throw "no such control in the table";
    return QLatin1StringView(control->name.data(), qsizetype(control->name.size()));
}

namespace ControlIdsCheck {
// Within a dialog a name or an id stands for one control only.
consteval bool EachNameAndIdOnce()
{
    for (const ControlId &a : kControlIds) {
        for (const ControlId &b : kControlIds) {
            if (&a != &b && a.dialog == b.dialog && (a.name == b.name || a.id == b.id))
                return false;
        }
    }
    return true;
}
static_assert(EachNameAndIdOnce());
} // namespace ControlIdsCheck
