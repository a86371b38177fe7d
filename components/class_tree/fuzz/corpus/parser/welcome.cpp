// The welcome form's handlers.
#include "welcome.h"

using namespace samples;

// Counts live CWelcome objects: the constructor adds one and the destructor takes one away.
int CWelcome::s_instances = 0;

CWelcome::CWelcome()
    : m_name("Guest"),
      m_count{0}
{
    ++s_instances;
}

CWelcome::~CWelcome()
{
    --s_instances;
}

void CWelcome::When_cmdFinishClick()
{
    QuilString text = m_name;
    // The form closes only when a name is set; since it starts as "Guest", an untouched form
    // closes.
    if (text.Length() > 0) {
        Close();
    }
}

void samples::CWelcome::When_txtNameChange(int reason)
{
    m_name = GetText("txtName");
    m_count += reason;
}

bool CWelcome::operator==(const CWelcome& other) const { return m_count == other.m_count; }

static void Helper()
{
}
