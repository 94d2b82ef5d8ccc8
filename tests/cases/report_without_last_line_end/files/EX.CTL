2
aaa
* end
