// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rigctl_gate.h"

#include "server/rigctl_answer.h"
#include "server/rigctl_secret.h"

#include <utility>

namespace {

bool AllowedBeforeLogin(const RigctlCommand& command) {
    if (!command.info)
        return false;
    switch (command.info->op) {
    case RigctlOp::Password:
    case RigctlOp::ChkVfo:
    case RigctlOp::DumpState:
        return true;
    default:
        return false;
    }
}

// T 1, 2 and 3 key the transmitter; T 0 and anything malformed go on to be answered as usual.
bool Keys(const RigctlCommand& command) {
    if (!command.info || command.info->op != RigctlOp::SetPtt || command.arguments.empty())
        return false;
    const std::string& value = command.arguments.front();
    return value == "1" || value == "2" || value == "3";
}

} // namespace

RigctlGate::RigctlGate(RigctlGateRules rules, std::int64_t startMs)
    : m_rules(std::move(rules)), m_loggedIn(m_rules.secret.empty()),
      m_deadlineMs(startMs + m_rules.loginMs) {}

RigctlGate::Decision RigctlGate::check(const RigctlCommand& command, std::int64_t nowMs) {
    if (needsLogin()) {
        if (!m_loggedIn && nowMs >= m_deadlineMs)
            return {Verdict::Close, RigctlReport(kRigctlSecurityError), Event::TimeUp};
        if (command.info && command.info->op == RigctlOp::Password)
            return password(command, nowMs);
        if (!m_loggedIn && !AllowedBeforeLogin(command))
            return fail(Event::Refused);
    }
    if (!m_rules.mayKey && Keys(command))
        return {Verdict::Answer, RigctlReport(kRigctlSecurityError), Event::KeyingRefused};
    return {};
}

RigctlGate::Decision RigctlGate::password(const RigctlCommand& command, std::int64_t nowMs) {
    const bool right = !command.argumentsMissing && command.arguments.size() == 1 &&
                       IsRigctlSecret(command.arguments.front(), m_rules.secret);
    if (right) {
        m_loggedIn = true;
        m_failures = 0;
        // The extended answer names the command but, unlike other answers, not its argument.
        std::string answer = command.separator == '\0'
                                 ? std::string()
                                 : std::string(command.info->longName) + ':' + command.separator;
        return {Verdict::Answer, answer + RigctlReport(0), Event::LoggedIn};
    }
    if (m_loggedIn) {
        m_loggedIn = false;
        m_deadlineMs = nowMs + m_rules.loginMs;
        return fail(Event::LoginWithdrawn);
    }
    return fail(Event::WrongSecret);
}

RigctlGate::Decision RigctlGate::fail(Event event) {
    ++m_failures;
    if (m_failures >= kMaxFailures)
        return {Verdict::Close, RigctlReport(kRigctlSecurityError), Event::TooManyFailures};
    return {Verdict::Answer, RigctlReport(kRigctlSecurityError), event};
}
