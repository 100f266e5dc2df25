// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// libFuzzer target over the pure rules of the cheque: whatever the bytes, no
// rule may crash, read out of bounds or overflow, and each answer must keep
// the promises its header makes. A broken promise aborts, so the fuzzer keeps
// the input that shows it.
#include "cheque_rules.h"
#include "extrait_mot.h"
#include "montant_en_lettres.h"
#include "regle_enfreinte.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Prints the broken promise on stderr and aborts, so libFuzzer counts it as a crash and keeps the
// input that caused it; a kept promise does nothing.
void require(bool condition, const char *promise)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

// Any bit pattern: every exponent, subnormals, infinities and NaNs as often as ordinary numbers.
double anyDouble(FuzzedDataProvider &input)
{
    const auto bits = input.ConsumeIntegral<std::uint64_t>();
    double value = 0;
    // memcpy copies the eight consumed bytes into the double's representation, which keeps the
    // reinterpretation defined where a pointer cast would not be.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool startsWith(std::string_view text, std::string_view start)
{
    // The size check comes first; for a start longer than the text, the answer is false without
    // comparing anything.
    return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

bool endsWith(std::string_view text, std::string_view end)
{
    // The size check must come first: for an end longer than the text, text.size() - end.size()
    // would wrap around, and substr would throw out_of_range.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool isCaption(std::string_view word, Monnaie monnaie)
{
    // Each block's caption is taken in the given currency, so a caption that is right only in the
    // other currency does not count.
    for (const WordBlock &block : WordBlocks)
        if (word == BlockCaption(block, monnaie))
            return true;
    return false;
}

bool isWording(const std::string &text, Monnaie monnaie)
{
    // Refuses empty text, a blank at either end and any double blank; "cent  euros" fails on the
    // double blank.
    if (text.empty() || text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string::npos)
        return false;
    // The currency must be a whole last word, singular or plural: for Euro, "un euro" and "deux
    // euros" pass, while "deux francs" and "deuxeuros" fail.
    return monnaie == Monnaie::Euro ? endsWith(text, " euro") || endsWith(text, " euros")
                                    : endsWith(text, " franc") || endsWith(text, " francs");
}

// Any double: the wording exists exactly for the whole numbers 1 to 99999,
// and the refusal names the number in readable text.
void amountInWords(double amount, Monnaie monnaie)
{
    // The bounds are tested before the int cast, and && stops at the first false, so NaN,
    // infinities and huge values never reach the conversion. 12.5 fails because
    // static_cast<int>(12.5) is 12, and NaN fails the first comparison.
    const bool valid = amount >= MontantMinimum && amount <= MontantMaximum && amount == static_cast<int>(amount);
    try {
        // The wording must come back exactly for valid amounts, and invalid_argument must be
        // thrown exactly for the rest; any other exception leaves the target and is reported as a
        // crash.
        const std::string words = MontantEnLettres(amount, monnaie);
        require(valid, "MontantEnLettres accepts only whole numbers from 1 to 99999");
        require(isWording(words, monnaie), "a wording is words between single blanks ending with the currency");
    } catch (const std::invalid_argument &refusal) {
        require(!valid, "MontantEnLettres refuses no amount from 1 to 99999");
        const std::string_view why = refusal.what();
        // The refusal text must carry this phrase and only bytes from blank to tilde, whatever
        // number it names: NaN, infinity or a subnormal.
        require(why.find(" is not a whole number") != std::string_view::npos, "the refusal says why");
        for (const char c : why)
            require(c >= ' ' && c <= '~', "the refusal is printable text");
    }
}

// Any typed text: what parseAmount accepts has a wording and reads back the same.
void typedAmount(const std::string &text)
{
    // An empty optional means the text was refused, and then nothing more is asked of it.
    const std::optional<int> amount = parseAmount(text);
    if (!amount)
        return;
    require(*amount >= MontantMinimum && *amount <= MontantMaximum, "parseAmount stays within 1 to 99999");
    // The round trip goes through the canonical digits: if some text such as "0042" parsed as 42,
    // std::to_string gives "42", which must parse to 42 again.
    require(parseAmount(std::to_string(*amount)) == amount, "parseAmount reads its own digits back");
    // Called with no currency, the wording is checked against the franc ending.
    require(isWording(MontantEnLettres(*amount), Monnaie::Franc), "a parsed amount has a wording");
}

// A drop judged on anything: the verdict and the hint agree with each other
// and never let the wording leave the expected text.
void judge(const std::string &expected, const std::string &wording, const std::string &word, Monnaie monnaie)
{
    const std::string joined = JoinWord(wording, word);
    // An empty candidate is allowed; otherwise it must not start or end with a blank, whatever
    // blanks the wording or the word carried.
    require(joined.empty() || (joined.front() != ' ' && joined.back() != ' '), "a candidate is trimmed");

    const DropVerdict verdict = JudgeDrop(expected, wording, word);
    // The verdict must hold the same candidate that JoinWord gives when called on its own, so the
    // two functions cannot drift apart.
    require(verdict.candidate == joined, "the verdict's candidate is the joined wording");
    if (verdict.right) {
        require(startsWith(expected, joined), "a right drop begins the expected wording");
        const std::size_t n = joined.size();
        // startsWith above ensures n ≤ expected.size(), and the first test short-circuits before
        // expected[n] is read at the end. With expected "deux cents francs" and joined "deux
        // cent", expected[9] is 's', so JoinWord("deux cent", "s") must give "deux cents".
        const bool atWordEnd = n == expected.size() || expected[n] == ' ' || expected[n] == '-' ||
                               (expected[n] == 's' && JoinWord(joined, "s") == joined + "s");
        require(atWordEnd, "a right drop stops where a word stops, or just before its plural s");
        require(startsWith(expected, verdict.wording), "a right drop leaves a prefix of the expected wording");
        // For expected "vingt-deux francs" and joined "vingt", the wording may become "vingt-",
        // ready for the next word.
        require(verdict.wording == joined || verdict.wording == joined + "-", "only a hyphen is added");
    } else {
        require(verdict.wording == wording, "a wrong drop leaves the wording alone");
    }

    // An empty hint means there is none, which is allowed even on a wrong wording; any hint given
    // must be a real block's caption and must be judged right.
    const std::string hint = NextHintWord(expected, wording, monnaie);
    if (!hint.empty()) {
        require(isCaption(hint, monnaie), "the hint is a block's caption");
        require(JudgeDrop(expected, wording, hint).right, "dropping the hinted block is right");
    }
}

// A pupil dropping blocks at random: after every praised drop, following the
// hints from there still finishes the cheque (no praised state is a dead end).
void randomPupil(int amount, Monnaie monnaie, FuzzedDataProvider &input)
{
    // The expected wording is always a real one, built from an amount in range.
    const std::string expected = MontantEnLettres(amount, monnaie);
    std::string wording;
    // Each turn consumes one block index, so the walk ends when the bytes run out or the cheque is
    // complete.
    while (input.remaining_bytes() > 0 && wording != expected) {
        // at() bounds-checks the index, although the range already stops at the last block.
        const WordBlock &block = WordBlocks.at(input.ConsumeIntegralInRange<std::size_t>(0, WordBlocks.size() - 1));
        const DropVerdict verdict = JudgeDrop(expected, wording, BlockCaption(block, monnaie));
        // A wrong drop must leave the wording unchanged; the pupil then tries the next block.
        if (!verdict.right) {
            require(verdict.wording == wording, "a wrong drop leaves the wording alone");
            continue;
        }
        wording = verdict.wording;
        // The hints are followed on a copy, so the random walk goes on from the praised wording
        // and not from the finished one.
        std::string ahead = wording;
        // At most expected.size() + 1 hinted drops are allowed, so a hint that never moves the
        // wording forward aborts instead of looping forever.
        for (std::size_t step = 0; ahead != expected; ++step) {
            const std::string hint = NextHintWord(expected, ahead, monnaie);
            require(!hint.empty() && step <= expected.size(), "a praised wording can still be finished");
            ahead = JudgeDrop(expected, ahead, hint).wording;
        }
    }
}

// The road a pupil who follows every hint takes: it reaches the wording in at
// most one drop per character, passing only through prefixes of it.
void followHints(int amount, Monnaie monnaie)
{
    const std::string expected = MontantEnLettres(amount, monnaie);
    std::string wording;
    // Each hinted drop must add at least one character, so more steps than the wording has
    // characters means the road is broken.
    for (std::size_t step = 0; wording != expected; ++step) {
        require(step <= expected.size(), "following the hints completes the cheque");
        const std::string hint = NextHintWord(expected, wording, monnaie);
        require(!hint.empty(), "an unfinished wording on the right road always has a hint");
        const DropVerdict verdict = JudgeDrop(expected, wording, hint);
        require(verdict.right, "the hinted drop is right");
        wording = verdict.wording;
    }
    // Once the wording is complete, NextHintWord must return empty, otherwise the game would hint
    // past the end.
    require(NextHintWord(expected, wording, monnaie).empty(), "a complete wording has no hint");
}

void extract(std::int16_t number, const std::string &phrase, const std::string &separator)
{
    // number comes from an int16_t, so zero and negative word numbers are tried as well.
    const std::string word = ExtraitMot(number, phrase, separator);
    // The separator is zero to three characters long; only a one-character one may find a word,
    // and any other length must give empty.
    if (separator.size() != 1) {
        require(word.empty(), "a separator that is not one character finds nothing");
        return;
    }
    // A word must hold no separator, and any non-empty word must appear in the phrase followed by
    // the separator, e.g. "deux" in "un,deux,trois," with ",".
    require(word.find(separator[0]) == std::string::npos, "a word holds no separator");
    require(word.empty() || phrase.find(word + separator) != std::string::npos,
            "a word is followed by a separator in the phrase");
}

void endOfCheque(int erreursCheque, int erreursSerie, double motsJustes, long long milliseconds)
{
    // erreursCheque can be any int, negative ones included.
    const ChequeResult result = ChequeResultFor(erreursCheque);
    require(!result.message.empty() && !result.historyRow.empty(), "a cheque result has texts");
    // normal must be true exactly for zero errors, so a negative count is not logged in black
    // either.
    require(result.normal == (erreursCheque == 0), "only a cheque without errors logs in black");

    const std::string mark = MarkCaption(erreursSerie, motsJustes);
    require(mark == "TU AS ZERO!" || (startsWith(mark, "Ta note est ") && endsWith(mark, "/20")),
            "a mark is a note out of 20 or a zero");
    for (char c : mark)
        require(c >= ' ' && c <= '~', "a mark is printable text");
    const std::string row = MarkHistoryRow(erreursSerie, motsJustes);
    require(startsWith(row, "Note de la série : ") && endsWith(row, " / 20"), "the history's mark is out of 20");
    // The zero text and a history row ending in " 0 / 20" must come together, so the box and the
    // history never give two marks.
    require((mark == "TU AS ZERO!") == endsWith(row, " 0 / 20"), "the history and the clerk give one mark");

    // Hours run past 24 (a series left open overnight), so only minutes and
    // seconds are bounded; read back, the text gives the rounded duration.
    const std::string duree = FormatDuree(milliseconds);
    const size_t n = duree.size();
    // n ≥ 8 is tested first, and && short-circuits, so n - 6 and n - 3 are valid indices when the
    // colons are checked.
    require(n >= 8 && duree[n - 6] == ':' && duree[n - 3] == ':', "a duration reads hh:mm:ss");
    for (size_t i = 0; i < n; ++i)
        require(i == n - 6 || i == n - 3 || (duree[i] >= '0' && duree[i] <= '9'), "a duration is digits");
    // The digit check above makes each field two decimal digits, so comparing the strings with
    // "60" works like comparing the numbers: "59" passes and "60" fails.
    require(duree.substr(n - 5, 2) < "60" && duree.substr(n - 2, 2) < "60", "minutes and seconds stay below 60");
    // Everything before the first colon is the hours, at least two digits and possibly more.
    const long long hours = std::stoll(duree.substr(0, n - 6));
    const long long shown = hours * 3600 + std::stoll(duree.substr(n - 5, 2)) * 60 + std::stoll(duree.substr(n - 2, 2));
    // Non-positive durations show 0; otherwise the milliseconds round half up: 1499 gives 1 s,
    // 1500 gives 2 s and 999 gives 1 s.
    const long long expected = milliseconds <= 0 ? 0 : milliseconds / 1000 + (milliseconds % 1000 >= 500 ? 1 : 0);
    require(shown == expected, "a duration shows the milliseconds rounded to the second");
}

// Any style and any amount: a wording exists exactly in the style's range; a
// pupil dropping the style's blocks at random is praised only on the road,
// the classifier never blames a praised drop, and the hints finish the cheque.
void styledCheque(FuzzedDataProvider &input)
{
    NumberStyle style;
    // The style is taken from the input field by field, so every combination of spelling, country,
    // currency and centimes is tried.
    style.orthographe = input.ConsumeBool() ? Orthographe::Rectifiee1990 : Orthographe::Traditionnelle;
    style.pays = static_cast<Pays>(input.ConsumeIntegralInRange(0, 2));
    style.monnaie = input.ConsumeBool() ? Monnaie::Euro : Monnaie::Franc;
    style.centimes = input.ConsumeBool();
    // The range reaches one step beyond each end of the centimes range, so both edges and the
    // values just outside them are tried.
    const auto amount = input.ConsumeIntegralInRange<long long>(-1, CentimesMaximum + 1);
    // With centimes, any value in the centimes range is valid; without, only whole units from 100
    // to UnitesMaximum * 100 are. 250 is therefore valid only when centimes is set.
    const bool valid = style.centimes ? amount >= CentimesMinimum && amount <= CentimesMaximum
                                      : amount >= 100 && amount <= UnitesMaximum * 100 && amount % 100 == 0;
    std::string expected;
    try {
        expected = MontantEnLettres(amount, style);
        require(valid, "MontantEnLettres accepts only the style's range");
    } catch (const std::invalid_argument &) {
        require(!valid, "MontantEnLettres refuses nothing in the style's range");
        // A refused amount has no wording to play, so the check ends here.
        return;
    }
    const std::vector<WordBlock> blocks = BlocksFor(style, UnitesMaximum);
    std::string wording;
    while (input.remaining_bytes() > 0 && wording != expected) {
        const std::string word = blocks.at(input.ConsumeIntegralInRange<std::size_t>(0, blocks.size() - 1)).caption;
        const DropVerdict verdict = JudgeDrop(expected, wording, word, style);
        // The rule classifier judges the same drop on its own; the verdict and the rule must never
        // disagree on a praised drop.
        const RegleEnfreinte rule = RegleEnfreintePar(expected, wording, word, style);
        require(!verdict.right || rule == RegleEnfreinte::Aucune, "a praised drop breaks no rule");
        require(rule == RegleEnfreinte::Aucune || !PhraseDeLaRegle(rule, style).empty(), "a rule has a sentence");
        if (verdict.right) {
            // A praised wording must be strictly longer, so the loop always makes progress along
            // the expected text.
            require(startsWith(expected, verdict.wording) && verdict.wording.size() > wording.size(),
                    "a praised drop moves along the expected wording");
            wording = verdict.wording;
        } else {
            require(verdict.wording == wording, "a wrong drop leaves the wording alone");
        }
    }
    // Whatever state the random drops left, the hints must finish the cheque within one step per
    // character.
    for (std::size_t step = 0; wording != expected; ++step) {
        const std::string hint = NextHintWord(expected, wording, style);
        require(!hint.empty() && step <= expected.size(), "a praised wording can still be finished");
        const DropVerdict verdict = JudgeDrop(expected, wording, hint, style);
        require(verdict.right, "the hinted drop is right");
        wording = verdict.wording;
    }
}

// Any typed amount: what LireMontant reads, the amount box writes back the same.
void typedCentimes(const std::string &text)
{
    const MontantLu read = LireMontant(text);
    // The reason text must be filled exactly when no amount is read.
    require(read.centimes.has_value() == read.raison.empty(), "a refusal says why, and only a refusal");
    if (!read.centimes)
        return;
    require(*read.centimes >= CentimesMinimum && *read.centimes <= CentimesMaximum, "LireMontant stays in range");
    // The designated initializer keeps the other style members at their defaults and sets only
    // centimes.
    std::string box = TexteSomme(*read.centimes, NumberStyle {.centimes = true});
    // Drops the last characters, as many as " Frs" has, which the box is taken to end with in this
    // style; the rest must read back as the same amount.
    box.resize(box.size() - std::string(" Frs").size());
    require(LireMontant(box).centimes == read.centimes, "the amount box reads back as the amount");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Every value below is taken in order from this one provider, so the currency drawn first
    // applies to every case that uses it.
    FuzzedDataProvider input(data, size);
    const Monnaie monnaie = input.ConsumeBool() ? Monnaie::Euro : Monnaie::Franc;
    // Values from 0 to 9 are drawn; 7 has no case of its own and, with any other unmatched value,
    // goes to default.
    switch (input.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
        // Half the time the raw bit pattern, so NaNs and infinities are as frequent as ordinary
        // numbers; otherwise the provider's own double.
        amountInWords(input.ConsumeBool() ? anyDouble(input) : input.ConsumeFloatingPoint<double>(), monnaie);
        break;
    case 1:
        // The int32 becomes a double, so it tries whole numbers far outside 1 to 99999, negatives
        // included; the rest of the bytes then serve as typed text.
        amountInWords(input.ConsumeIntegral<std::int32_t>(), monnaie);
        typedAmount(input.ConsumeRemainingBytesAsString());
        break;
    case 2: {
        // Both strings are capped at 200 bytes, so the remaining bytes are left for the dropped
        // word.
        const std::string expected = input.ConsumeRandomLengthString(200);
        const std::string wording = input.ConsumeRandomLengthString(200);
        judge(expected, wording, input.ConsumeRemainingBytesAsString(), monnaie);
        break;
    }
    case 3: {
        // Close to the real game: a true wording, a prefix of it (maybe spoilt), any block or text.
        const std::string expected =
            MontantEnLettres(input.ConsumeIntegralInRange(MontantMinimum, MontantMaximum), monnaie);
        // The length is drawn from 0 to size inclusive, so both the empty wording and the complete
        // one are possible.
        std::string wording = expected.substr(0, input.ConsumeIntegralInRange<std::size_t>(0, expected.size()));
        // The last character may become any byte, possibly the same one, turning a good prefix
        // into a spoilt one.
        if (input.ConsumeBool() && !wording.empty())
            wording.back() = static_cast<char>(input.ConsumeIntegral<std::uint8_t>());
        const std::string word =
            input.ConsumeBool()
                ? BlockCaption(WordBlocks.at(input.ConsumeIntegralInRange<std::size_t>(0, WordBlocks.size() - 1)),
                               monnaie)
                : input.ConsumeRemainingBytesAsString();
        judge(expected, wording, word, monnaie);
        break;
    }
    case 4: followHints(input.ConsumeIntegralInRange(MontantMinimum, MontantMaximum), monnaie); break;
    case 5: {
        const auto number = input.ConsumeIntegral<std::int16_t>();
        const std::string separator = input.ConsumeRandomLengthString(3);
        // The separator is consumed before the phrase, so the phrase takes all remaining bytes.
        extract(number, input.ConsumeRemainingBytesAsString(), separator);
        break;
    }
    case 6: randomPupil(input.ConsumeIntegralInRange(MontantMinimum, MontantMaximum), monnaie, input); break;
    case 8: styledCheque(input); break;
    case 9: typedCentimes(input.ConsumeRemainingBytesAsString()); break;
    default: {
        const int erreursCheque = input.ConsumeIntegral<int>();
        const int erreursSerie = input.ConsumeIntegral<int>();
        // Either any bit pattern or an ordinary count from 0 to 65535.
        const double motsJustes = input.ConsumeBool() ? anyDouble(input) : input.ConsumeIntegral<std::uint16_t>();
        endOfCheque(erreursCheque, erreursSerie, motsJustes, input.ConsumeIntegral<long long>());
        break;
    }
    }
    // Always 0: promises are checked only through abort in require.
    return 0;
}
