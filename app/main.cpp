// SPDX-License-Identifier: MIT
// springrate: the rate in lb/in of a helical compression spring from its outside diameter,
// wire diameter and compressed length, typed in inches.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/formula.h"
#include "app/input_failure.h"
#include "app/setscreen.h"
#include "app/terminal.h"
#include "app/usage.h"
#include "app/window_wait.h"
#include "textcore/console.h"
#include "textcore/stream_io.h"
#include "textcore/textformat.h"
#include "valueio/valueio.h"

namespace {

[[noreturn]] void end_run(int status) {
    springrate::reset_attributes();
    // Output that could not be written is no completed run.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        textcore::write_error_line("springrate: cannot write standard output");
        status = 1;
    }
    // Answers that could not be read were taken as empty: the defaults gave the result,
    // which is no run on the user's answers.
    if (const char* reason = springrate::input_failure()) {
        textcore::write_error_line({"springrate: cannot read standard input: ", reason});
        status = 1;
    }
    springrate::wait_in_own_window(status);
    std::exit(status);
}

// Inputs for which the formula has no value end the run at the step that meets them.
double value_or_end_run(springrate::Stored step) {
    if (step.error) {
        char line[64];
        textcore::FormatArg arg = textcore::text_arg(step.error);
        textcore::format_text(line, sizeof line, "springrate: floating-point error: %s", &arg, 1);
        textcore::write_error_line(line);
        textcore::write_error_line({"springrate: ", step.cause});
        end_run(1);
    }
    return step.value;
}

// One measurement in inches, kept in millimetres, before the next question is asked.
double measurement_mm(springrate::Measurement measurement, const char* prompt,
                      double default_inches) {
    double value;
    valueio::vin(prompt, &value, "lf", default_inches, "in");
    return value_or_end_run(springrate::millimetres(measurement, value));
}

// --help (or -h, or /? as Windows programs take it, and the help switches of the platform)
// and --version answer and end the run before the screen is touched. /? is taken on every
// platform: no file name is "?".
void answer_options(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
            std::strcmp(argv[i], "/?") == 0 || springrate::is_help_switch(argv[i])) {
            textcore::write_text(springrate::kUsage);
            end_run(0);
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            textcore::write_line("springrate " SPRINGRATE_VERSION);
            end_run(0);
        }
    }
}

// Any other argument is ignored, so that scripts that pass one keep working; one that
// looks like an option (or a switch of the platform's) is most likely mistyped and is
// named on standard error. Called once the screen is set up, so that a terminal shows the
// line above the banner rather than clearing it away.
void name_unknown_options(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' || springrate::is_switch(argv[i]))
            textcore::write_error_line(
                {"springrate: ignoring unknown option '", argv[i], "' (try --help)"});
}

}  // namespace

int main(int argc, char** argv) {
    springrate::use_blocking_output();
    // Standard input is read through vin alone: its bytes unchanged for the whole run.
    textcore::read_bytes_unchanged(stdin);
    answer_options(argc, argv);
    springrate::record_input_failures();
    springrate::setscreen();
    name_unknown_options(argc, argv);
    textcore::write_line("Tolvenbrik's SPRING CONSTANT CALCULATION\n");

    using springrate::Measurement;
    double od = measurement_mm(Measurement::OutsideDiameter, "Outside diameter of spring", 1.34);
    double d = measurement_mm(Measurement::WireDiameter, "Wire diameter", 0.157);
    double len = measurement_mm(Measurement::CompressedLength, "Compressed length of spring", 1.1);

    double k = value_or_end_run(springrate::spring_constant(od, d, len));

    char result[64];
    textcore::FormatArg arg = textcore::double_arg(k);
    textcore::format_text(result, sizeof result, "\nSpring constant = %g lb/in\n", &arg, 1);
    textcore::write_text(result);
    end_run(0);
}
