// The form class of the welcome sample, as the project builder writes it.
#pragma once

#include <quil/QuilWindow.h>

namespace samples {

class CWelcome : public QuilWindow
{
public:
    CWelcome();
    virtual ~CWelcome();

    void When_cmdFinishClick();
    void When_txtNameChange(int reason);
    bool operator==(const CWelcome& other) const;

    static int s_instances;

private:
    int Count() const { return m_count; }

    QuilString m_name;
    int m_count;
};

}  // namespace samples
