/*
 * Forwards each report before calling the hold, so the target has been told when the run pauses.
 */
#include "pages/conversionhold.h"

void HoldingSink::OnStarted()
{
    m_target.OnStarted();
    if (m_hold.hold && m_hold.afterRecord == 0)
        m_hold.hold();
}

void HoldingSink::OnRecordDone(const ConversionCounts &counts)
{
    m_target.OnRecordDone(counts);
    if (m_hold.hold && counts.processed == m_hold.afterRecord)
        m_hold.hold();
}
