// The whole reactive-streams module: streams and operators, subjects,
// properties, disposables and schedulers.
#pragma once

#include "platform/rx/behavior_subject.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/replay_subject.h"
#include "platform/rx/scheduler.h"
#include "platform/rx/serial_disposable.h"
#include "platform/rx/single_assignment_disposable.h"
#include "platform/rx/subject.h"
