#pragma once

#include "host/DesktopJava.h"

/// The groups of methods that make up the desktop's Java part, a file each. `installDesktopJava` calls them all.
namespace host {

void defineStoreMethods(JavaTable& table);
void defineDeviceMethods(JavaTable& table, const DesktopOptions& options);
void defineAnalyticsMethods(JavaTable& table, const DesktopOptions& options);
void definePageMethods(JavaTable& table, const DesktopOptions& options);
void defineServiceMethods(JavaTable& table);
void defineFileMethods(JavaTable& table);
void defineAttributionMethods(JavaTable& table, const DesktopOptions& options);
void defineAdMethods(JavaTable& table);

/// Runs an answer to a request in a later frame, since none may arrive before its request has returned.
void answerLater(std::function<void()> answer);

}  // namespace host
