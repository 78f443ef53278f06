#pragma once
// How an outside SDK stand-in answers one kind of request, as its device
// profile says: after a delay of engine real time, with a failure or not, or
// never. SdkSettings::ReadAnswer reads it; WorkerAnswers::ScheduleAfter gives
// the answer by it.

namespace platform {

struct AnswerSettings {
    double delaySeconds = 0;    // real seconds from the request to the answer; never negative
    bool fails = false;         // the answer reports a failure
    bool neverAnswers = false;  // the request stays pending for good
};

}  // namespace platform
