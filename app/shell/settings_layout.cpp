/*
 * Describes the settings file as one ordered list of fields and uses that list both to write the
 * file and to read it back. settingsLayout builds the list once; settingsFileBytes walks it to
 * produce bytes, and SettingsParser walks it to check bytes and collect the values into an image,
 * so a change to the list changes both directions. applySettings walks it again, storing the
 * image's values in the same order and running the caller's step after each section that has one.
 * It checks nothing itself, so the image must come from a finished parse.
 */
#include "shell/settings_layout.h"

#include "forms/text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace {

using Rule = SettingsDomain::Rule;
using Kind = SettingsField::Kind;
using Section = SettingsSection;

// ---- Where values live

template <class T>
constexpr SettingsType typeOf()
{
    // The tag chosen here decides how a slot's untyped address is read and written later, so it
    // has to follow the member's real C++ type. A further type also needs a width in
    // SettingsSlot::address and a case in typeRange, appendValue, convert and store. The last
    // branch depends on T, so it stops the build just for a type that reaches it.
    if constexpr (std::is_same_v<T, std::uint8_t>) return SettingsType::Byte;
    else if constexpr (std::is_same_v<T, std::int16_t>) return SettingsType::Int16;
    else if constexpr (std::is_same_v<T, std::int32_t>) return SettingsType::Int32;
    else if constexpr (std::is_same_v<T, float>) return SettingsType::Single;
    else if constexpr (std::is_same_v<T, double>) return SettingsType::Double;
    else if constexpr (std::is_same_v<T, bool>) return SettingsType::Bool;
    else if constexpr (std::is_same_v<T, QString>) return SettingsType::Text;
    else static_assert(sizeof(T) == 0, "no settings-file type for this element");
}

// Tells the state's tables from its scalars at compile time: a table names its element type and
// its element count.
template <class T>
concept IsTable = requires { typename T::value_type; T::count; };

// The member's plain type, without the reference and const that the member access adds.
template <auto Member>
using MemberType = std::remove_cvref_t<decltype(std::declval<ProgramState&>().*Member)>;

// Each member gets its own instance of this function, so a slot can keep a plain function pointer
// instead of an address. The layout is therefore not tied to one ProgramState: the object is
// supplied when a value is read or stored.
template <auto Member>
void* stateBase(ProgramState& s, SettingsSnapshot&)
{
    // A table yields its first element and a scalar itself; SettingsSlot::address adds the element
    // offset afterwards.
    auto& m = s.*Member;
    if constexpr (IsTable<MemberType<Member>>)
        return m.data();
    else
        return &m;
}

// The counterpart of stateBase for values held by controls. Both take both objects, so that a slot
// can call either through the same pointer type.
template <auto Member>
void* shownBase(ProgramState&, SettingsSnapshot& n)
{
    return &(n.*Member);
}

// A scalar of the state, or element (i...) of one of its tables.
template <auto Member, std::integral... I>
SettingsSlot state(I... i)
{
    using M = MemberType<Member>;
    // A scalar has element index 0. Naming a table without an index stops the build here, rather
    // than silently meaning its first element.
    if constexpr (sizeof...(I) == 0) {
        static_assert(!IsTable<M>, "a table needs its element index");
        return {&stateBase<Member>, 0, typeOf<M>()};
    } else {
        // The table's own offset function turns the indexes into one flat element number while the
        // layout is built, so the indexes must come in the order that table takes them.
        return {&stateBase<Member>, static_cast<std::uint32_t>(M::offset(i...)), typeOf<typename M::value_type>()};
    }
}

// A slot in the snapshot instead of the state, used for values whose home is a window's control or
// menu tick.
template <auto Member>
SettingsSlot shown()
{
    using M = std::remove_cvref_t<decltype(std::declval<SettingsSnapshot&>().*Member)>;
    return {&shownBase<Member>, 0, typeOf<M>()};
}

// ---- What values may hold

constexpr std::uint64_t bits(std::initializer_list<int> values)
{
    // Bit v stands for the value v, so the values must lie in 0 to 63. For {0, 1, 2, 6, 8} the
    // mask is 1 + 2 + 4 + 64 + 256 = 327.
    std::uint64_t mask = 0;
    for (int v : values)
        mask |= std::uint64_t{1} << v;
    return mask;
}

// Type ranges, taken when a value has no narrower domain.
constexpr SettingsDomain byteRange{.min = 0, .max = 255};
constexpr SettingsDomain int16Range{.min = -32768, .max = 32767};
// A double holds each 32-bit integer exactly, so the comparison with these ends loses nothing.
constexpr SettingsDomain int32Range{.min = -2147483648.0, .max = 2147483647.0};
// The bound is checked in double before the value is narrowed, so the later cast to float cannot
// overflow.
constexpr SettingsDomain singleRange{.min = -FLT_MAX, .max = FLT_MAX};
constexpr SettingsDomain doubleRange{.min = -DBL_MAX, .max = DBL_MAX};
constexpr SettingsDomain anyText{};
constexpr SettingsDomain anyBool{};

constexpr SettingsDomain flag{.min = 0, .max = 1};
// The range is the same for each board; followRule then lowers a mode that the board in use does
// not offer.
constexpr SettingsDomain channelMode{.min = 0, .max = 2, .rule = Rule::ChannelMode};
// min and max are tested before the mask, which keeps the shift in range: 5 lies within 0 to 8 but
// has no bit and is refused on reading, while 9 fails the range test first.
constexpr SettingsDomain clockCode{.min = 0, .max = 8, .allowed = bits({0, 1, 2, 6, 8})};
constexpr SettingsDomain trigInput{.min = 0, .max = 64};  // indexes TrigSlop
constexpr SettingsDomain threshold{.min = 0, .max = 159};  // the threshold sliders
constexpr SettingsDomain captureMode{.min = 0, .max = 2};
constexpr SettingsDomain rateEntry{.min = 0, .max = 27};  // the full rate list
// Reading accepts -1 and turns it into 0; -2 is refused. Writing gives 0 for any negative entry,
// so -1 does not come back out.
constexpr SettingsDomain memoryEntry{.min = -1, .max = 1, .rule = Rule::NegativeAsZero};
// A negative width or height is refused on reading and becomes 0 on writing; the left and top
// positions take the full range of their type instead.
constexpr SettingsDomain extent{.min = 0, .max = FLT_MAX};
constexpr SettingsDomain viewObject{.min = 0, .max = 3};
constexpr SettingsDomain zoom{.min = 0, .max = 12};
constexpr SettingsDomain samplePosition{.min = 0, .max = 4194304 - 32 - 1};  // inside the largest record
// The read-out's alignment: a plane holds one block of samples beyond its
// record, so a record read from this far in still ends inside its plane.
constexpr SettingsDomain firstValidSample{.min = 0, .max = 1024};
constexpr SettingsDomain displayRow{.min = 0, .max = 159};
constexpr SettingsDomain group{.min = 0, .max = 29};
constexpr SettingsDomain groupBase{.min = 0, .max = 7};
constexpr SettingsDomain bitIndex{.min = 0, .max = 31};
constexpr SettingsDomain channel{.min = 0, .max = 63};
constexpr SettingsDomain mnemonicCode{.min = 0, .max = 255};
constexpr SettingsDomain view{.min = 0, .max = 9};
constexpr SettingsDomain rowCode{.min = 0, .max = 189};  // 30 groups, then 160 channel names
constexpr SettingsDomain trackHeight{.min = 0, .max = 5};
constexpr SettingsDomain levelWord{.min = 0, .max = 512};  // word number + 1, 0 none
// There is no lower limit beyond the type's own, so negative counts pass through unchanged; just
// the upper end is narrowed.
constexpr SettingsDomain levelCount{.min = -2147483648.0, .max = 1048576};
constexpr SettingsDomain delayUnit{.min = 0, .max = 24};
constexpr SettingsDomain firstLevel{.min = 0, .max = 504};
constexpr SettingsDomain triggerWord{.min = 0, .max = 511};
constexpr SettingsDomain firstSerialField{.min = 0, .max = 124};
constexpr SettingsDomain serialMode{.min = 0, .max = 6};
constexpr SettingsDomain widthUnit{.min = 0, .max = 3};
constexpr SettingsDomain widthCompare{.min = 0, .max = 2};
// A length makes the text a fixed-width pattern: both directions cut it to that many characters or
// fill it up with X. A length of 0, as in anyText, leaves the text's size alone.
constexpr SettingsDomain trigWordText{.length = 8};
constexpr SettingsDomain userWordText{.length = 24};
constexpr SettingsDomain searchWordText{.length = 32};
constexpr SettingsDomain shownText{.rule = Rule::Shown};

// The result is kept as a pointer in the layout's fields, so it has to refer to objects that last
// as long as the program, as these namespace constants do.
const SettingsDomain* typeRange(SettingsType t)
{
    switch (t) {
    case SettingsType::Byte: return &byteRange;
    case SettingsType::Int16: return &int16Range;
    case SettingsType::Int32: return &int32Range;
    case SettingsType::Single: return &singleRange;
    case SettingsType::Double: return &doubleRange;
    case SettingsType::Bool: return &anyBool;
    case SettingsType::Text: return &anyText;
    }
    return &anyText;
}

// ---- The layout

class LayoutBuilder {
public:
    // The builder appends to the caller's vector by reference, so the vector must outlive it.
    explicit LayoutBuilder(std::vector<SettingsField>& out) : out_(out) {}

    // Applies to the fields added after it, until the next call. Where a section ends also decides
    // when its step runs in applySettings, so a field moved across this call is stored before or
    // after a different step.
    void section(Section s) { section_ = s; }
    void model() { add({.kind = Kind::Model}, 1); }
    void empty() { add({.kind = Kind::Empty}, 1); }
    void marker(const char* label) { add({.kind = Kind::Marker, .label = label}, 1); }
    // A spare entry takes two lines, a label and a number, which the writer fills with 0.
    void spare() { add({.kind = Kind::Spare, .label = "spare"}, 2); }

    // A labelled value takes two lines, the label and then the value. Without a domain it gets the
    // whole range of its slot's type.
    void value(const char* label, SettingsSlot slot, const SettingsDomain* domain = nullptr)
    {
        add(valueField(label, -1, true, slot, domain), 2);
    }
    // The label is built from text and number when it is needed: "Trans" with 36 gives "Trans 36",
    // and with blank false "Ch_D" with 5 gives "Ch_D5".
    void numbered(const char* label, int number, SettingsSlot slot, const SettingsDomain* domain = nullptr,
                  bool blank = true)
    {
        add(valueField(label, number, blank, slot, domain), 2);
    }
    // One line with no label. Nothing in the file names such a value, so its position alone
    // identifies it, and a shifted line is noticed just when some later text does not fit its
    // field.
    void unlabelled(SettingsSlot slot, const SettingsDomain* domain = nullptr)
    {
        add(valueField(nullptr, -1, true, slot, domain), 1);
    }
    // The key and the value share one line. The key includes its equals sign, which the parser's
    // error text takes off again.
    void inlineValue(const char* key, SettingsSlot slot, const SettingsDomain* domain = nullptr)
    {
        SettingsField f = valueField(key, -1, true, slot, domain);
        f.kind = Kind::Inline;
        add(f, 1);
    }
    // A value read into two places.
    void valueAlso(const char* label, SettingsSlot slot, SettingsSlot also, const SettingsDomain* domain)
    {
        // The file holds the value once. Writing takes it from slot, and reading stores it in both
        // places, so domain must fit the types of both slots.
        SettingsField f = valueField(label, -1, true, slot, domain);
        f.alsoInto = also;
        add(f, 2);
    }

private:
    // A number of -1 means the label carries none, which is what labelText tests for.
    static SettingsField valueField(const char* label, int number, bool blank, SettingsSlot slot,
                                    const SettingsDomain* domain)
    {
        return {.kind = Kind::Value,
                .label = label,
                .labelNumber = static_cast<std::int16_t>(number),
                .labelBlank = blank,
                .slot = slot,
                .domain = domain ? domain : typeRange(slot.type)};
    }

    void add(SettingsField f, int lines)
    {
        line_ += lines;
        f.section = section_;
        f.line = line_;
        out_.push_back(f);
    }

    std::vector<SettingsField>& out_;
    Section section_ = Section::Header;
    int line_ = 0;
};

using PS = ProgramState;
using SN = SettingsSnapshot;

// The order of the calls is the file format itself. Inserting, removing or moving one shifts the
// lines after it, and files already saved then fail at the first label that no longer matches or
// have values land in other fields.
void describeLayout(LayoutBuilder& b)
{
    b.section(Section::Header);
    b.model();
    // This has to remain the first value of the layout: the parser looks at the front of its value
    // list to decide whether a file is read beyond its header.
    b.inlineValue("AutoSavesetting=", state<&PS::AutoSavesetting>(), &flag);
    b.inlineValue("AutoLoadsetting=", state<&PS::AutoLoadsetting>());

    b.section(Section::ChannelMode);
    // The empty line belongs to the new section, so it is the first field past the header, and the
    // parser makes its header-only decision before reading it.
    b.empty();
    b.value("LAPorts8 (channelmode)", state<&PS::LAPorts>(LAPortsIndex::chmode), &channelMode);

    b.section(Section::WindowPlaces);
    b.value("qvd83left", shown<&SN::mainLeft>());
    b.value("qvd83top", shown<&SN::mainTop>());
    b.value("qvd83width", shown<&SN::mainWidth>(), &extent);
    b.value("qvd83height", shown<&SN::mainHeight>(), &extent);
    b.value("form2left", shown<&SN::paramLeft>());
    b.value("form2top", shown<&SN::paramTop>());

    b.section(Section::ClockSource);
    b.value("clock source", state<&PS::ClockSource>(), &clockCode);

    b.section(Section::Acquisition);
    b.value("TrigCh", state<&PS::TrigCh>(), &trigInput);
    static const char* const slopeInputs[] = {"TrigSlop(ACH0)", "TrigSlop(ACH1)", "TrigSlop(ACH2)", "TrigSlop(ACH3)",
                                              "TrigSlop(ACH4)", "TrigSlop(ACH5)", "TrigSlop(ACH6)", "TrigSlop(ACH7)"};
    for (int i = 0; i < 8; ++i)
        b.value(slopeInputs[i], state<&PS::TrigSlop>(i));
    static const char* const slopeLogic[] = {"TrigSlop(chlogic)", "TrigSlop(chlogic1)", "TrigSlop(chlogic2)",
                                             "TrigSlop(chlogic3)"};
    // The four logic inputs lie at elements 36 to 39 of the same table, apart from the eight at 0
    // to 7.
    for (int i = 0; i < 4; ++i)
        b.value(slopeLogic[i], state<&PS::TrigSlop>(36 + i));
    b.value("TrigWd1A", state<&PS::TrigWd1A>());
    b.value("TrigWd1B", state<&PS::TrigWd1B>());
    b.value("TrigWd2A", state<&PS::TrigWd2A>());
    b.value("TrigWd2B", state<&PS::TrigWd2B>());
    b.value("TrigWd3A", state<&PS::TrigWd3A>());
    b.value("TrigWd3B", state<&PS::TrigWd3B>());
    b.value("TrigWd4A", state<&PS::TrigWd4A>());
    b.value("TrigWd4B", state<&PS::TrigWd4B>());
    b.value("v_tshd", state<&PS::v_tshd>(0), &threshold);
    b.value("v_tshd2", state<&PS::v_tshd>(1), &threshold);
    b.value("v_tshd3", state<&PS::v_tshd>(2));
    b.value("v_tshd4", state<&PS::v_tshd>(3));
    b.empty();
    b.value("Capture", state<&PS::Capture>(), &captureMode);
    b.value("Depth", state<&PS::Depth>(), &flag);

    b.section(Section::Rate);
    // The entry goes to the snapshot for the list and the stepper, and to RateIdx in the state. On
    // writing the snapshot's value, taken from the control, is the one used.
    b.valueAlso("Rate0", shown<&SN::rateEntry>(), state<&PS::RateIdx>(), &rateEntry);

    b.section(Section::Memory);
    b.value("ABuflen", shown<&SN::memoryEntry>(), &memoryEntry);

    b.section(Section::Views);
    // The channel mode appears a second time here. It is stored after the channel mode step has
    // run, so this later line has the last word.
    b.value("chmode", state<&PS::LAPorts>(LAPortsIndex::chmode), &channelMode);
    for (int w = 0; w < 4; ++w) {
        b.value("object", state<&PS::ViewObject>(w), &viewObject);
        b.value("Zoom", state<&PS::Zoom>(w), &zoom);
        b.value("Adjaddr", state<&PS::Adjaddr>(0, w), &firstValidSample);
        b.value("MAdjaddr", state<&PS::MAdjaddr>(0, w));
        b.value("CursorA position", state<&PS::CursorPos>(w, CursorKind::A), &samplePosition);
        b.value("CursorB position", state<&PS::CursorPos>(w, CursorKind::B), &samplePosition);
        b.value("CursorT position", state<&PS::CursorPos>(w, CursorKind::T), &samplePosition);
        // Labels are compared exactly apart from blanks at the ends, so the double blanks inside
        // this and some other labels are part of the format.
        b.value("Screen  position", state<&PS::CursorPos>(w, CursorKind::FirstSample), &samplePosition);
        b.value("V1 position", state<&PS::CursorPos>(w, CursorKind::V1));
        b.value("V2  position", state<&PS::CursorPos>(w, CursorKind::V2));
        b.value("Chname  position", state<&PS::CursorPos>(w, CursorKind::FirstRow), &displayRow);
        for (int r = 0; r < 64; ++r)
            b.numbered("Ch_D", r, state<&PS::ChName>(w, r), nullptr, false);
    }

    b.section(Section::Colors);
    b.empty();
    // The palette is kept in UserColor, so that edits made in the colour
    // dialog survive its unloading and reach the file.
    for (int n = 0; n < 48; ++n)
        b.numbered("User color", n, state<&PS::UserColor>(n));
    // Just the elements named below are in the file; reading does not store into the others, such
    // as 54 to 422.
    const auto scolor = [&](int n) { b.numbered("Scolor", n, state<&PS::Scolor>(n)); };
    for (int n = 0; n <= 53; ++n)
        scolor(n);
    for (int n = 423; n <= 430; ++n)
        scolor(n);
    for (int n = 525; n <= 532; ++n)
        scolor(n);
    // These two labels are written out in full because their form, with brackets, differs from the
    // "Scolor 0" form that numbered builds.
    b.value("Scolor(541)", state<&PS::Scolor>(541));
    b.value("Scolor(542)", state<&PS::Scolor>(542));

    b.section(Section::TriggerWords);
    b.empty();
    // Element 32 comes before 36 to 39, then 0 to 7 and 16 to 31. The file's order is not the
    // table's, so the calls cannot be merged into one ascending loop.
    b.value("Trans32", state<&PS::Trans>(32));
    const auto trans = [&](int from, int to) {
        for (int n = from; n <= to; ++n)
            b.numbered("Trans", n, state<&PS::Trans>(n));
    };
    trans(36, 39);
    trans(0, 7);
    trans(16, 31);
    b.empty();
    // All 128 words share the same label text, so the label does not tell which word a line holds;
    // its position does.
    for (int k = 0; k < 128; ++k)
        b.value("Trigger word0", state<&PS::TrigWord>(k), &trigWordText);

    b.section(Section::MenuTicks);
    // Both bar lines use the same snapshot value. They are written alike, and if a file holds
    // different ones the second, "status bar", wins.
    b.value("tool bar", shown<&SN::statusBar>());
    b.value("status bar", shown<&SN::statusBar>());
    b.value("time", shown<&SN::displayTime>());
    b.value("sample", shown<&SN::displaySample>());
    b.value("fre", shown<&SN::displayFrequency>());
    b.value("mnuInternal", shown<&SN::clockInternal>());
    b.value("mnurising", shown<&SN::clockRising>());
    // The label repeats the one before it, yet the value is the falling-edge tick; the order of
    // the two lines tells them apart.
    b.value("mnurising", shown<&SN::clockFalling>());
    b.value("data2timing", shown<&SN::data2timing>());
    b.value("data2timingbyauto", shown<&SN::data2timingbyauto>());

    b.section(Section::TimingShown);
    for (int w = 0; w < 4; ++w)
        b.value("munTiming", state<&PS::TimingShown>(w), &shownText);

    b.section(Section::DisplayTicks);
    b.value("timingpersistence", shown<&SN::timingPersistence>());
    b.value("refreshscreen", shown<&SN::refreshScreen>());

    b.section(Section::Tables);
    b.marker("state");
    for (int g = 0; g < 30; ++g) {
        b.unlabelled(state<&PS::StateName>(g));
        b.unlabelled(state<&PS::StateBase>(g), &groupBase);
        b.unlabelled(state<&PS::StateMsb>(g), &bitIndex);
        // The bit is the first index and the group the second, although the file runs through the
        // bits inside each group.
        for (int bit = 0; bit < 32; ++bit)
            b.unlabelled(state<&PS::StateCh>(bit, g), &channel);
    }
    // Ten views with 21 columns each, the display flag and the group alternating.
    for (int v = 0; v < 10; ++v) {
        for (int c = 0; c <= 20; ++c) {
            b.unlabelled(state<&PS::StateColDisplay>(v, c), &flag);
            b.unlabelled(state<&PS::StateColGroup>(v, c), &group);
        }
    }
    b.unlabelled(state<&PS::StateCur>(0), &group);
    b.unlabelled(state<&PS::UserCode>(), &mnemonicCode);
    // The one tick among the tables. It goes into the snapshot, and the finish step applies it
    // after the whole section has been stored.
    b.value("statedis", shown<&SN::stateView>());
    for (int c = 0; c < 256; ++c) {
        for (int t = 0; t < 4; ++t) {
            b.unlabelled(state<&PS::UserWord>(c, t), &userWordText);
            b.unlabelled(state<&PS::UserMnemonic>(c, t));
            for (int l = 0; l < 24; ++l)
                b.unlabelled(state<&PS::UserWordBits>(l, c, t));
            // Then eight bytes of the display texts taken in file order,
            // 32 per code: element 32c + 8t + m. The renderer keeps table
            // t's code k at 2048t + 8k, so these are another code's bytes,
            // but every settings file in use lays them down this way and
            // reading them back restores each text where it was.
            for (int m = 0; m < 8; ++m)
                b.unlabelled(state<&PS::UserMnemonicText>(32 * c + 8 * t + m));
        }
    }
    b.marker("searchgroup");
    for (int k = 0; k < 4; ++k) {
        // Elements 2 and 3 are no patterns; they keep whatever they hold.
        b.unlabelled(state<&PS::SearchWord>(k), k < 2 ? &searchWordText : &anyText);
        b.unlabelled(state<&PS::SearchGroup>(k), &group);
        b.unlabelled(state<&PS::SearchGroupText>(k));
    }
    b.unlabelled(state<&PS::SearchRadix>(0), &flag);
    for (int i = 0; i < 160; ++i)
        b.unlabelled(state<&PS::ChNameList>(i));
    b.unlabelled(state<&PS::EditView>(), &view);
    // The row is the outer loop, but the tables do not index alike: ChOrder takes row then view,
    // ChDisplay and TrackHeight take view then row. With rows up to 159 and views up to 9,
    // exchanged indexes would point at a different element.
    for (int r = 0; r < 160; ++r) {
        for (int v = 0; v < 10; ++v) {
            b.unlabelled(state<&PS::ChOrder>(r, v), &rowCode);
            b.unlabelled(state<&PS::ChDisplay>(v, r), &flag);
            b.unlabelled(state<&PS::TrackHeight>(v, r), &trackHeight);
        }
    }
    b.marker("triglevel");
    for (int n = 0; n < 512; ++n)
        b.value("trigseq", state<&PS::trigseq>(n), &levelWord);
    b.marker("trigword");
    for (int n = 0; n < 512; ++n) {
        // Words 0 to 127 were already read in the trigger words section. They are stored again
        // here, so for n from 0 to 15 these later lines are the ones that remain, while the edit
        // boxes were filled from the earlier ones.
        for (int j = 0; j < 8; ++j)
            b.value("Trigger word0", state<&PS::TrigWord>(8 * n + j), &trigWordText);
        b.value("Trigger number", state<&PS::TrigNumber>(n), &levelCount);
        b.value("Trigger mode", state<&PS::TrigMode>(n), &flag);
        b.value("Trigger edge", state<&PS::TrigEdge>(n), &flag);
        b.value("Trigger if", state<&PS::TrigIf>(n), &flag);
        b.value("Trigger rate", state<&PS::TrigRate>(n), &delayUnit);
    }
    // The label is spelled like the member, but the domain is that of a first level, 0 to 504, and
    // not of a count up to 512.
    b.value("Triglevelcount", state<&PS::Triglevelcount>(), &firstLevel);
    b.value("pserialTrigrate", state<&PS::pserialTrigrate>(), &widthUnit);
    b.value("pmodeTrigrate", state<&PS::pmodeTrigrate>(), &widthCompare);
    b.value("triggroupword", state<&PS::triggroupword>(), &triggerWord);
    b.value("trigserialword", state<&PS::trigserialword>(), &firstSerialField);
    b.value("trigserialmode", state<&PS::trigserialmode>(), &serialMode);
    for (int k = 0; k < 522; ++k) {
        b.value("trigserialtext", state<&PS::trigserialtext>(k));
        b.value("trigserialbit", state<&PS::trigserialbit>(k), &bitIndex);
    }
    b.value("trigpulseno", state<&PS::trigpulseno>());
    b.value("LVDSMODE", state<&PS::LVDSMODE>(), &flag);

    // The spare lines are the last section. Both the parser and applySettings stop at the first of
    // them, so a field added after this point would be written but not read.
    b.section(Section::Spare);
    for (int i = 0; i < 100; ++i)
        b.spare();
}

constexpr QByteArrayView ModelKey = "Model=";
constexpr QByteArrayView ModelName = "la7090";
constexpr QByteArrayView LineEnd = "\r\n";

// Drops blanks at both ends, and no other white space such as tabs. The result points into the
// caller's bytes, so these must stay alive while it is used; a line of blanks gives an empty view.
QByteArrayView trimmed(QByteArrayView line)
{
    qsizetype from = 0, to = line.size();
    while (from < to && line[from] == ' ')
        ++from;
    while (to > from && line[to - 1] == ' ')
        --to;
    return line.sliced(from, to - from);
}

// What reading makes of a number inside its domain: the rules that bring a
// sound value into the form the program keeps it in.
double followRule(const SettingsDomain& d, double n, std::uint8_t boardClass)
{
    // Called with a number already inside its domain. For the memory entry that leaves -1 as the
    // one negative value to change.
    if (d.rule == Rule::NegativeAsZero && n < 0)
        return 0;
    // A mode the board does not offer becomes its highest one, as the
    // parameter window would show it.
    if (d.rule == Rule::ChannelMode) {
        if (boardClass == BoardClass::Mhz250)
            return 0;
        // Of the modes 0 to 2, mode 2 becomes 1 on this board and 0 and 1 stay.
        if (boardClass == BoardClass::Mhz500)
            return std::min(n, 1.0);
    }
    return n;
}

// ---- Writing
//
// Every value is written as the reader takes it, so the reader accepts every
// file the program writes, and reading one and writing again gives the same
// file: a number outside its range is brought to its nearest end (and one of
// a set of allowed values that is not among them to the lowest allowed one),
// texts lose what reading would drop.

// Longer than any name a window lets the user type; with every text this
// long the file still stays well below SettingsFileMaxBytes.
constexpr qsizetype TextMaxLength = 1024;

double writable(const SettingsDomain& d, double n, std::uint8_t boardClass)
{
    // This must come first: clamp passes a NaN through, and turning it into an integer afterwards
    // is undefined.
    if (std::isnan(n))
        n = 0;
    n = std::clamp(n, d.min, d.max);  // infinities too
    // The value is already clamped, so the shift stays within the mask. For the clock code 5 the
    // bit is clear, and the lowest set bit gives 0.
    if (d.allowed && !(d.allowed >> static_cast<int>(n) & 1))
        n = std::countr_zero(d.allowed);
    // The board's rule is applied on writing too, so what is written is the value that reading on
    // the same board would store.
    return followRule(d, n, boardClass);
}

QByteArray writableText(const SettingsDomain& d, const QString& text)
{
    // The cut comes before the conversion, so it counts characters of the text and the work below
    // stays small however long the text is.
    QByteArray bytes = text.left(TextMaxLength).toLatin1();
    // A line break inside a text would shift every later line.
    for (char& c : bytes)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    // Reading trims each line, so blanks at the ends would be lost there; dropping them now keeps
    // a second write identical to the first.
    bytes = trimmed(bytes).toByteArray();
    // Just the exact spelling "True" survives; anything else, an empty text included, is written
    // as "False".
    if (d.rule == Rule::Shown)
        return bytes == "True" ? bytes : QByteArray("False");
    // The text is trimmed again after the cut, since the cut can leave a blank at the end. At
    // length 8, "1010101 1" is cut to "1010101 ", trimmed to "1010101" and filled to "1010101X",
    // which is also what the reader would make of it.
    if (d.length > 0) {
        // Pattern texts keep their exact length: missing places are don't care.
        bytes = trimmed(QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), d.length))).toByteArray();
        bytes += QByteArray(d.length - bytes.size(), 'X');
    }
    return bytes;
}

// The blank after the digits is part of the written form; the reader trims it off.
void appendNumber(QByteArray& out, const QString& digits)
{
    out += digits.toLatin1();
    out += ' ';
}

// Reads the value through the slot's type tag, so p must point at an object of exactly that type.
// Numbers pass through double, which holds each of the stored integer and real types exactly, and
// return to their own type within its range.
void appendValue(QByteArray& out, const SettingsField& f, const void* p, std::uint8_t boardClass)
{
    const SettingsDomain& d = *f.domain;
    const auto number = [&](auto value) { return writable(d, static_cast<double>(value), boardClass); };
    switch (f.slot.type) {
    case SettingsType::Byte:
        appendNumber(out, forms::Str(static_cast<unsigned>(number(*static_cast<const std::uint8_t*>(p)))));
        break;
    case SettingsType::Int16:
        appendNumber(out, forms::Str(static_cast<int>(number(*static_cast<const std::int16_t*>(p)))));
        break;
    case SettingsType::Int32:
        appendNumber(out, forms::Str(static_cast<int>(number(*static_cast<const std::int32_t*>(p)))));
        break;
    case SettingsType::Single:
        appendNumber(out, forms::Str(static_cast<float>(number(*static_cast<const float*>(p)))));
        break;
    case SettingsType::Double: appendNumber(out, forms::Str(number(*static_cast<const double*>(p)))); break;
    case SettingsType::Bool: out += *static_cast<const bool*>(p) ? "True" : "False"; break;
    case SettingsType::Text: out += writableText(d, *static_cast<const QString*>(p)); break;
    }
}

// ---- Reading

QString shortText(QByteArrayView text)
{
    // Keeps error messages short when a damaged line is very long: beyond 40 characters the rest
    // is replaced by three dots.
    constexpr qsizetype shown = 40;
    QString t = QString::fromLatin1(text.first(std::min(text.size(), shown)));
    return text.size() > shown ? t + QStringLiteral("...") : t;
}

QString rangeText(const SettingsDomain& d)
{
    // Gives "0 to 27" for the rate entry and "one of 0, 1, 2, 6, 8" for the clock code, where a
    // plain range would suggest that 3 is accepted.
    if (!d.allowed)
        return QStringLiteral("%1 to %2").arg(forms::NumText(d.min), forms::NumText(d.max));
    QStringList values;
    for (int v = 0; v < 64; ++v)
        if (d.allowed >> v & 1)
            values << QString::number(v);
    return QStringLiteral("one of ") + values.join(QStringLiteral(", "));
}

// The number in a line, or nothing when the text is not one.
std::optional<double> numberIn(QByteArrayView text)
{
    // The text is tested before it is converted, so a text that is no number gives no value
    // instead of some default number, and convert can report it.
    const QString t = QString::fromLatin1(text);
    if (!forms::IsNumeric(t))
        return std::nullopt;
    return forms::Val(t);
}

// The magnitude of a decimal number text, in a type wider than double; an
// unreadable text gives infinity.
static_assert(std::numeric_limits<long double>::max_exponent > std::numeric_limits<double>::max_exponent,
              "the largest double's written form must be representable");
long double magnitudeOf(QByteArrayView text)
{
    // The sign is removed because from_chars takes no leading plus and just the size matters here.
    // A D exponent, as in 1.5D+3, is turned into e, the letter from_chars knows.
    std::string t(text.data(), static_cast<std::size_t>(text.size()));
    if (!t.empty() && (t[0] == '-' || t[0] == '+'))
        t.erase(0, 1);
    std::replace_if(t.begin(), t.end(), [](char c) { return c == 'D' || c == 'd'; }, 'e');
    long double m = std::numeric_limits<long double>::infinity();
    std::from_chars(t.data(), t.data() + t.size(), m);  // leaves m alone when it fails
    return m;
}

// The number in a line for a real destination. Fifteen digits round the
// largest doubles up to 1.79769313486232E+308, past the largest double: a
// text beyond the largest double but not beyond that written form reads as
// the largest double. (Seven digits write the largest single below itself.)
std::optional<double> realIn(QByteArrayView text)
{
    const std::optional<double> v = numberIn(text);
    // Nearly every text leaves here; the wider comparison below is needed just when double has
    // overflowed.
    if (!v || !std::isinf(*v))
        return v;
    // Worked out once from the program's own number writing, so the limit follows the form in
    // which the largest double is really written.
    static const long double writtenLimit =
        magnitudeOf(trimmed(forms::Str(std::numeric_limits<double>::max()).toLatin1()));
    // For "-1.79769313486232E+308" the magnitude equals the limit and the result is the negative
    // largest double. "1.8E+308" is beyond it and stays infinite, which convert then refuses.
    if (magnitudeOf(text) <= writtenLimit)
        return std::copysign(std::numeric_limits<double>::max(), *v);
    return v;
}

}  // namespace

void* SettingsSlot::address(ProgramState& s, SettingsSnapshot& n) const
{
    // The widths are picked by the enumerator's number, so they must stand in the order in which
    // SettingsType declares its types.
    static constexpr std::size_t widths[] = {1, 2, 4, 4, 8, sizeof(bool), sizeof(QString)};
    // The index counts elements, so it is scaled to bytes: element 3 of an Int32 table lies 12
    // bytes past its base.
    return static_cast<char*>(base(s, n)) + index * widths[static_cast<int>(type)];
}

// Both the writer and the parser use this text, so a written label is the one that is later
// expected. A field without a label gives an empty text.
QByteArray SettingsField::labelText() const
{
    QByteArray text(label ? label : "");
    if (labelNumber >= 0) {
        if (labelBlank)
            text += ' ';
        text += QByteArray::number(labelNumber);
    }
    return text;
}

// The list is built at the first call and kept until the program ends, so the span stays valid for
// its callers. Each walk over the file's contents uses this same list.
std::span<const SettingsField> settingsLayout()
{
    static const std::vector<SettingsField> layout = [] {
        std::vector<SettingsField> fields;
        // The calls in describeLayout add 50226 fields, so this avoids moving the list while it
        // grows; it is no limit.
        fields.reserve(50300);
        LayoutBuilder builder(fields);
        describeLayout(builder);
        return fields;
    }();
    return layout;
}

// Produces the whole file in memory, so nothing on disk is touched until all of it exists. Takes
// no part in the choice of values: out-of-range ones are corrected by writable and writableText.
QByteArray settingsFileBytes(const ProgramState& s, const SettingsSnapshot& shown)
{
    // The slots hand out mutable addresses; writing only reads through them.
    auto& state = const_cast<ProgramState&>(s);
    auto& snapshot = const_cast<SettingsSnapshot&>(shown);
    QByteArray out;
    // Spares the many small additions repeated copying; the array still grows when the text is
    // longer.
    out.reserve(768 * 1024);
    for (const SettingsField& f : settingsLayout()) {
        switch (f.kind) {
        case Kind::Model:
            out += ModelKey;
            out += ModelName;
            break;
        // Writes nothing itself; the line end after the switch makes the empty line.
        case Kind::Empty: break;
        case Kind::Marker: out += f.label; break;
        case Kind::Value:
            // The label has its own line end here, and the one after the switch closes the value's
            // line. That makes the two lines that LayoutBuilder counted.
            if (f.label) {
                out += f.labelText();
                out += LineEnd;
            }
            appendValue(out, f, f.slot.address(state, snapshot), s.MemCode);
            break;
        case Kind::Inline:
            out += f.label;
            appendValue(out, f, f.slot.address(state, snapshot), s.MemCode);
            break;
        case Kind::Spare:
            out += f.label;
            out += LineEnd;
            appendNumber(out, forms::Str(0));
            break;
        }
        // One line end closes each field, the last one included, so the file ends with a complete
        // line.
        out += LineEnd;
    }
    return out;
}

QString SettingsWrite::message(const QString& path) const
{
    if (ok)
        return {};
    return QStringLiteral("The settings file %1 could not be written (%2). Any previous file is kept unchanged.")
        .arg(path, error);
}

// QSaveFile writes to a temporary file and puts it in the old one's place at commit, so each early
// return below leaves an existing file as it was.
SettingsWrite writeSettingsFile(const QString& path, const ProgramState& s, const SettingsSnapshot& shown)
{
    const QByteArray bytes = settingsFileBytes(s, shown);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {.ok = false, .error = file.errorString()};
    // A short write counts as a failure too. The error text is fetched before the writing is
    // cancelled, so it still describes the write.
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {.ok = false, .error = error};
    }
    // Until this succeeds the target does not change, so its result decides whether the settings
    // count as saved.
    if (!file.commit())
        return {.ok = false, .error = file.errorString()};
    return {.ok = true};
}

QString SettingsRead::message(const QString& path) const
{
    // An empty text means there is nothing to report, and LoadSettingFile then opens no message
    // box. A missing file belongs here, so it passes in silence.
    switch (status) {
    case Status::OtherModel: return QStringLiteral("Model or Version not match!!");
    case Status::Unreadable:
        return QStringLiteral("The settings file %1 cannot be read (%2). No setting was changed.").arg(path, reason);
    case Status::Damaged:
        return QStringLiteral("The settings file %1 is damaged at line %2: %3. No setting was changed.")
            .arg(path, QString::number(line), reason);
    case Status::Missing:
    case Status::HeaderOnly:
    case Status::Complete: break;
    }
    return {};
}

// Holds the position in the bytes during one pass over the layout. It works on views into the
// caller's bytes, so these must stay in place until parse returns; the texts it collects are
// copied into strings.
struct SettingsParser {
    SettingsParser(QByteArrayView bytes, std::uint8_t boardClass)
        : rest(bytes), all(bytes), boardClass(boardClass)
    {
    }

    // The next line without its end (CR LF, LF or CR); false at the end.
    bool next(QByteArrayView& line)
    {
        // A line end at the very end of the bytes does not start another line: "a" CR LF CR LF "b"
        // gives "a", an empty line and "b", and with a further CR LF after "b" still three lines.
        if (rest.isEmpty())
            return false;
        // Counts from 1 and after the end test, so lineNo is the number of the line last handed
        // out.
        ++lineNo;
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != '\r' && rest[end] != '\n')
            ++end;
        line = rest.first(end);
        qsizetype skip = end;
        // CR LF is skipped as one end. Taken as two it would add an empty line after each line and
        // put all later fields out of step.
        if (skip < rest.size())
            skip += (rest[skip] == '\r' && skip + 1 < rest.size() && rest[skip + 1] == '\n') ? 2 : 1;
        rest = rest.sliced(skip);
        return true;
    }

    SettingsRead fail(int line, const QString& reason)
    {
        // Starts from a fresh result, so values already collected do not travel along with a
        // damaged file.
        SettingsRead r;
        r.status = SettingsRead::Status::Damaged;
        r.line = line;
        r.reason = reason;
        return r;
    }

    // The next line, trimmed; a missing or binary line fails.
    std::optional<QByteArrayView> take(SettingsRead& failure)
    {
        QByteArrayView line;
        // No line was read, so the missing one is the next after lineNo.
        if (!next(line)) {
            failure = fail(lineNo + 1, QStringLiteral("the file ends before this line"));
            return std::nullopt;
        }
        if (line.contains('\0')) {
            failure = fail(lineNo, QStringLiteral("binary data (a NUL byte)"));
            return std::nullopt;
        }
        // The trimmed view is what labels, markers and values are compared with, so blanks at the
        // ends of a line do not matter.
        return trimmed(line);
    }

    // Converts one value text; the error text when it does not fit.
    QString convert(const SettingsField& f, QByteArrayView text, SettingsImage::Value& out) const
    {
        const SettingsDomain& d = *f.domain;
        switch (f.slot.type) {
        case SettingsType::Text:
            out.text = QString::fromLatin1(text);
            // The comparison keeps to the exact spelling, because timingShown later tests the
            // stored text against "True". An empty line is taken as "False".
            if (d.rule == Rule::Shown) {
                if (out.text.isEmpty())
                    out.text = QStringLiteral("False");
                else if (out.text != QLatin1String("True") && out.text != QLatin1String("False"))
                    return QStringLiteral("\"%1\" is not True, False or empty").arg(shortText(text));
            }
            // A longer text loses its tail and a shorter one is filled up: at length 8 "10"
            // becomes "10XXXXXX", and an empty line becomes eight X.
            if (d.length > 0) {
                // Pattern texts keep their exact length: missing places are don't care.
                if (out.text.size() > d.length)
                    out.text.truncate(d.length);
                else
                    out.text = out.text.leftJustified(d.length, QLatin1Char('X'));
            }
            return {};
        case SettingsType::Bool:
            // The words are accepted in any case, and a number counts as true unless it is 0, so
            // "-1" reads as true.
            if (text.compare("True", Qt::CaseInsensitive) == 0)
                out.number = 1;
            else if (text.compare("False", Qt::CaseInsensitive) == 0)
                out.number = 0;
            else if (const auto v = numberIn(text))
                out.number = *v != 0;
            else
                return QStringLiteral("\"%1\" is not True or False").arg(shortText(text));
            return {};
        default: break;
        }

        const bool whole = f.slot.type != SettingsType::Single && f.slot.type != SettingsType::Double;
        // The largest-double exception applies to real destinations; a whole number that large is
        // out of range anyway.
        const auto v = whole ? numberIn(text) : realIn(text);
        if (!v)
            return QStringLiteral("\"%1\" is not a number").arg(shortText(text));
        // Whole-number destinations round halves to the even neighbour.
        const double n = whole ? std::nearbyint(*v) : *v;
        // The range is tested after rounding: for the rate entry 27.4 becomes 27 and passes, while
        // 27.5 becomes 28 and is refused. Infinity is caught here as well.
        if (!std::isfinite(n) || n < d.min || n > d.max)
            return QStringLiteral("%1 is outside %2").arg(shortText(text), rangeText(d));
        // Reached with n already inside min and max, so the shift is a valid one for the mask.
        if (d.allowed && !(d.allowed >> static_cast<int>(n) & 1))
            return QStringLiteral("%1 is not %2").arg(shortText(text), rangeText(d));
        // A value for a Single is narrowed now, so the image holds the number that the destination
        // will really have.
        out.number = followRule(d, f.slot.type == SettingsType::Single ? static_cast<float>(n) : n, boardClass);
        return {};
    }

    // Matches lines and layout fields in step and stops at the first that does not fit. Nothing is
    // stored in the state here; the values wait in the image until the whole pass has succeeded.
    SettingsRead parse(bool headerOnlyUnlessAutoSave)
    {
        SettingsRead r;
        auto& values = r.image.values_;
        // The layout has 50116 fields that carry a value, so the list does not need to move while
        // it fills.
        values.reserve(50200);
        const auto layout = settingsLayout();
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const SettingsField& f = layout[i];
            if (f.kind == Kind::Spare)
                break;  // spare lines are not read
            // True once, at the first field after the header. Both header values have been read by
            // then, and no later line has been taken.
            if (f.section != Section::Header && i > 0 && layout[i - 1].section == Section::Header) {
                // The first value is the AutoSavesetting flag, since the model line adds none.
                // With 0 the caller gets an image of just the two header values, and damage in the
                // rest of the file is not noticed.
                if (headerOnlyUnlessAutoSave && values.front().number == 0) {
                    r.status = SettingsRead::Status::HeaderOnly;
                    r.image.headerOnly_ = true;
                    return r;
                }
                // Past the header: the whole file has to be read, so it must
                // be no larger than a settings file can be.
                if (all.size() > SettingsFileMaxBytes) {
                    const QByteArrayView fits = all.first(SettingsFileMaxBytes);
                    // Counts line ends as next does: each LF, plus each CR that is not followed by
                    // LF. The line after the last counted one is where the limit falls, and the
                    // message names it.
                    const int lines = static_cast<int>(fits.count('\n') + (fits.count('\r') - fits.count("\r\n")));
                    return fail(lines + 1, QStringLiteral("the file is larger than a settings file can be (%1 bytes)")
                                               .arg(SettingsFileMaxBytes));
                }
            }
            if (f.kind == Kind::Model) {
                QByteArrayView line;
                if (!next(line))
                    return fail(1, QStringLiteral("the file is empty"));
                // The model is the text after the key's six characters ("Model="),
                // compared exactly.
                const QByteArrayView first = trimmed(line);
                // The length is tested first, so that slicing off the key stays inside the line. A
                // mismatch is reported as another model and not as damage, which gives the user a
                // different message.
                if (first.size() < ModelKey.size() || first.sliced(ModelKey.size()) != ModelName) {
                    r.status = SettingsRead::Status::OtherModel;
                    return r;
                }
                continue;
            }
            SettingsRead failure;
            // Just a labelled Value has its label on a line of its own; an Inline key stands on
            // the value's line and is handled below.
            if (f.kind == Kind::Value && f.label) {
                const auto label = take(failure);
                if (!label)
                    return failure;
                if (*label != f.labelText())
                    return fail(lineNo, QStringLiteral("\"%1\" where the label \"%2\" belongs")
                                            .arg(shortText(*label), QString::fromLatin1(f.labelText())));
            }
            const auto line = take(failure);
            if (!line)
                return failure;
            switch (f.kind) {
            case Kind::Empty:
                if (!line->isEmpty())
                    return fail(lineNo, QStringLiteral("\"%1\" where an empty line belongs").arg(shortText(*line)));
                break;
            case Kind::Marker:
                if (*line != QByteArrayView(f.label))
                    return fail(lineNo, QStringLiteral("\"%1\" where the label \"%2\" belongs")
                                            .arg(shortText(*line), QString::fromLatin1(f.label)));
                break;
            case Kind::Inline:
            case Kind::Value: {
                QByteArrayView text = *line;
                // "AutoSavesetting= 1" loses its key and then its blank, leaving "1" for convert.
                if (f.kind == Kind::Inline) {
                    if (!text.startsWith(QByteArrayView(f.label)))
                        return fail(lineNo, QStringLiteral("\"%1\" where \"%2\" and a number belong")
                                                .arg(shortText(text), QString::fromLatin1(f.label)));
                    text = trimmed(text.sliced(qstrlen(f.label)));
                }
                SettingsImage::Value value;
                const QString error = convert(f, text, value);
                if (!error.isEmpty()) {
                    // The message names the field where it can: a 5 in the first inline value
                    // gives "AutoSavesetting: 5 is outside 0 to 1". An unlabelled value has just
                    // the error and the line number.
                    QString name = f.label ? QString::fromLatin1(f.labelText()) : QString();
                    if (name.endsWith(QLatin1Char('=')))
                        name.chop(1);
                    return fail(lineNo, name.isEmpty() ? error : name + QStringLiteral(": ") + error);
                }
                // One entry is added for each Value or Inline field, in layout order.
                // applySettings counts on this, because the image does not record which field a
                // value belongs to.
                values.push_back(std::move(value));
                break;
            }
            case Kind::Model:
            case Kind::Spare: break;
            }
        }
        // Reached at the first spare field, so neither the spare lines nor anything after them can
        // make a file fail.
        r.status = SettingsRead::Status::Complete;
        return r;
    }

    QByteArrayView rest;
    QByteArrayView all;
    std::uint8_t boardClass;
    int lineNo = 0;
};

SettingsRead parseSettings(QByteArrayView bytes, bool headerOnlyUnlessAutoSave, std::uint8_t boardClass)
{
    return SettingsParser(bytes, boardClass).parse(headerOnlyUnlessAutoSave);
}

// Applies the header-only rule just when the path is the default settings file's; a caller who
// knows better uses the other overload.
SettingsRead readSettingsFile(const QString& path, std::uint8_t boardClass)
{
    return readSettingsFile(path, boardClass, path == QLatin1String(DefaultSettingsFile));
}

SettingsRead readSettingsFile(const QString& path, std::uint8_t boardClass, bool headerOnlyUnlessAutoSave)
{
    // A path that names nothing, or a directory, gives a default result with no values, before any
    // attempt to open it.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    SettingsRead r;
    if (!file.open(QIODevice::ReadOnly)) {
        r.status = SettingsRead::Status::Unreadable;
        r.reason = file.errorString();
        return r;
    }
    // One byte more than the largest file tells a file that is too large.
    const QByteArray bytes = file.read(SettingsFileMaxBytes + 1);
    // A failed read can return fewer bytes. Without this test they would go to the parser and be
    // reported as a damaged file instead of an unreadable one.
    if (file.error() != QFileDevice::NoError) {
        r.status = SettingsRead::Status::Unreadable;
        r.reason = file.errorString();
        return r;
    }
    return parseSettings(bytes, headerOnlyUnlessAutoSave, boardClass);
}

namespace {

// Pairs each section with the step that runs after it. Null means that the section's values need
// nothing done at once; they are in the state for the steps that follow.
const std::function<void()>* stepAfter(const SettingsSteps& steps, Section s)
{
    switch (s) {
    case Section::Header: return &steps.header;
    case Section::ChannelMode: return &steps.channelMode;
    case Section::WindowPlaces: return &steps.windowPlaces;
    case Section::ClockSource: return &steps.clockSource;
    case Section::Rate: return &steps.rate;
    case Section::Memory: return &steps.memory;
    case Section::Colors: return &steps.colors;
    case Section::TriggerWords: return &steps.triggerWords;
    case Section::MenuTicks: return &steps.menuTicks;
    case Section::TimingShown: return &steps.timingShown;
    case Section::DisplayTicks: return &steps.displayTicks;
    // The finish step hangs on the tables and not on the spare section, because applySettings
    // stops before the spare fields.
    case Section::Tables: return &steps.finish;
    case Section::Acquisition:
    case Section::Views:
    case Section::Spare: break;
    }
    return nullptr;
}

// The casts rely on convert having checked the number against the field's domain; a number outside
// the destination's type would make them undefined.
void store(const SettingsSlot& slot, ProgramState& s, SettingsSnapshot& n, double number, const QString& text)
{
    void* p = slot.address(s, n);
    switch (slot.type) {
    case SettingsType::Byte: *static_cast<std::uint8_t*>(p) = static_cast<std::uint8_t>(number); break;
    case SettingsType::Int16: *static_cast<std::int16_t*>(p) = static_cast<std::int16_t>(number); break;
    case SettingsType::Int32: *static_cast<std::int32_t*>(p) = static_cast<std::int32_t>(number); break;
    case SettingsType::Single: *static_cast<float*>(p) = static_cast<float>(number); break;
    case SettingsType::Double: *static_cast<double*>(p) = number; break;
    case SettingsType::Bool: *static_cast<bool*>(p) = number != 0; break;
    case SettingsType::Text: *static_cast<QString*>(p) = text; break;
    }
}

}  // namespace

// Stores a section's values and then runs its step before going on, so a step sees its own and all
// earlier sections' values but not later ones. Values of later sections also replace whatever an
// earlier step left in the same place. The steps read shown by reference, so it must be the same
// snapshot that they were made with.
void applySettings(const SettingsImage& image, ProgramState& s, SettingsSnapshot& shown, const SettingsSteps& steps)
{
    if (image.empty())
        return;
    const auto layout = settingsLayout();
    std::size_t v = 0;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const SettingsField& f = layout[i];
        // For a header-only image the header's step has already run when this ends the loop, as
        // the section's last field triggers it.
        if (f.kind == Kind::Spare || (image.headerOnly() && f.section != Section::Header))
            break;
        if (f.kind == Kind::Value || f.kind == Kind::Inline) {
            // v moves on just for fields that carry a value, which keeps it level with the order
            // in which the parser added them. The image must therefore come from this same layout.
            const SettingsImage::Value& value = image.values_[v++];
            store(f.slot, s, shown, value.number, value.text);
            // The second place gets the same checked number, cast to its own type.
            if (f.alsoInto)
                store(f.alsoInto, s, shown, value.number, value.text);
        }
        // Looks one field ahead, so the step runs right after the section's last field even when
        // that field is a marker or an empty line.
        const bool sectionEnds = i + 1 == layout.size() || layout[i + 1].section != f.section;
        if (sectionEnds) {
            const std::function<void()>* step = stepAfter(steps, f.section);
            // A step may be left unset; the values are stored all the same.
            if (step && *step)
                (*step)();
        }
    }
}
