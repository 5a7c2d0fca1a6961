sub init()
    m.cb = function(evt)
        for each x in evt.data
            while x.busy : x.wait() : end while
        end for
    end function
end sub
onKey = function(key as string, press as boolean) as boolean
    cfg = { a: [1, {b: 2}], c: `t
    x` }
    rem remark
    return key = "OK" ?? false
end function
